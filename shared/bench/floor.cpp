// form_floor [-t MS,MS,...] [-s WIDTHxHEIGHT] [-c CAPTION]
// What a program is measured against: a bare window of the toolkit, set up as the runtime sets it
// up (its look and fonts), with one label so that the fonts are loaded, woken by empty timers at
// the intervals given (a program's own), and doing nothing else. scripts/cpu runs it beside the
// programs.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "form/detail/toolkit.h"

int main(int argc, char** argv) {
  std::vector<int> intervals;
  int width = 640, height = 480;
  const char* caption = "Floor";
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (!strcmp(argv[i], "-t") && has_value) {
      for (const QByteArray& ms : QByteArray(argv[++i]).split(','))
        if (ms.toInt() > 0) intervals.push_back(ms.toInt());
    } else if (!strcmp(argv[i], "-s") && has_value && sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
      ++i;
    } else if (!strcmp(argv[i], "-c") && has_value) {
      caption = argv[++i];
    } else {
      fprintf(stderr, "usage: form_floor [-t MS,MS,...] [-s WIDTHxHEIGHT] [-c CAPTION]\n");
      return 2;
    }
  }
  form::detail::PrepareToolkit();
  QApplication app(argc, argv);
  form::detail::SetupToolkit(app);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8(caption));
  window.setFixedSize(width, height);
  QLabel label(QStringLiteral("Floor"), &window);
  label.move(8, 8);
  std::vector<std::unique_ptr<QTimer>> timers;
  for (int ms : intervals) {
    auto& t = timers.emplace_back(std::make_unique<QTimer>());
    t->setTimerType(Qt::PreciseTimer);  // as the runtime's
    QObject::connect(t.get(), &QTimer::timeout, [] {});
    t->start(ms);
  }
  window.show();
  return app.exec();
}
