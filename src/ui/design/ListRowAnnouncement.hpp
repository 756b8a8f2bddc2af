#pragma once
// What a list of this program's own drawing tells assistive technology about
// its rows beyond what Qt sends: the current row once the list has focus, and
// a row's check box when it flips.

#include <QListView>

namespace zentrel::ui {

// Call from the list's focusInEvent, after the base class: with no current
// row the first becomes current (nothing is selected), and the current row
// is told as focused after the list itself, so a screen reader reads it.
void announceCurrentRowOnFocus(QListView& list);

// Tells that `row`'s checked state changed.
void announceRowChecked(QListView& list, int row);

}  // namespace zentrel::ui
