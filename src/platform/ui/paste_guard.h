#pragma once
// A paste that brings nothing does nothing, in every box of the program.
class QEvent;
class QObject;

namespace luvaro {

// Whether event, on its way to receiver, is a paste into a box of text (the
// paste keys, X11's selection under the middle button, a drop) that brings
// nothing: nothing copied, or no program owns the clipboard any more (X11
// keeps no copy of its own). Such a paste does nothing: the application
// drops it before it reaches any box, declared or not, as the guards of the
// declared boxes (typed_box) do.
bool pastes_nothing(const QObject* receiver, const QEvent* event);

}  // namespace luvaro
