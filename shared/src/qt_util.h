// Conversions between the runtime's values and Qt's.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "form/basics.h"

namespace form {

inline QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// The layouts' face names on the Liberation faces; points to 96-dpi pixels whatever the screen says.
QFont ToQFont(const Font& f);
// The platform's control font: the classic 8 pt sans.
QFont DefaultControlFont();

}  // namespace form
