// The look every form shares, for the real program and the harness alike.
#pragma once

class QApplication;

namespace form::detail {

// Before the QApplication exists: whole-factor scaling on high-density screens.
void PrepareToolkit();
// After: the classic style and palette, the default control font, no Alt-key menu navigation.
void SetupToolkit(QApplication& app);

}  // namespace form::detail
