#pragma once
// What the user must hear after pressing something, when the focus stays
// where it is: a notification the window's accessibility tree shows for the
// moment, which a screen reader speaks as it appears. Qt of this release has
// no announcement event; a notification that becomes showing is spoken.

#include <QString>
#include <QWidget>

namespace zentrel::ui {

// Announces `message` from the window `widget` is in; an empty message says nothing.
void announce(QWidget& widget, const QString& message);
// As announce, unless the control with the focus is named so: a page that
// took the focus as it appeared has said it already, and once is enough.
void announceUnlessFocused(QWidget& widget, const QString& message);
// As announce, a moment later: a change that renames many elements at once
// floods a screen reader's queue, and it drops all but the focus's own
// events, the announcement among them. From the window `owner` is in, or
// where that is a dialog, from the window it belongs to: a dialog's
// announcement is said after the dialog's introduction, once more.
void announceAfterUpdates(QWidget& owner, const QString& message);

}  // namespace zentrel::ui
