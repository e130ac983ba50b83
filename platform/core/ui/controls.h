// The platform's control windows: buttons (push, radio, group box) and
// static texts and icons, used by message boxes and dialogs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/include/types.h"

namespace platform {

inline constexpr char16_t kButtonClass[] = u"BUTTON";
inline constexpr char16_t kStaticClass[] = u"STATIC";
constexpr WORD BN_CLICKED = 0;

// Registers the control classes when they are not registered yet.
void EnsureControlClasses();

// The radio buttons of the control's group among its siblings: from the
// WS_GROUP control at or before it up to the next WS_GROUP control.
std::vector<HWND> RadioGroupOf(HWND control);
// Checks the radio button and clears the others of its group.
void SelectRadioButton(HWND radio);

// Checks a check box that is clear, and clears one that is checked.
void ToggleCheckBox(HWND checkBox);

// Whether a button is drawn as the focused one (its owner decides).
void SetButtonFocusMark(HWND button, bool focused);

}  // namespace platform
