// The keyboard and mouse as the classic events see them: virtual-key codes and the shift and
// button bits.
#pragma once

#include <Qt>

class QKeyEvent;

namespace form {

// Classic virtual-key code of a Qt key event (0 when it has none).
int VirtualKey(int qt_key, quint32 native_virtual_key, bool keypad);
int ShiftBits(Qt::KeyboardModifiers m);
int ButtonBits(Qt::MouseButtons b);
// The shift bits of a key event for the key `vk`, pressed or released.
int KeyShift(const QKeyEvent* e, int vk, bool down);

}  // namespace form
