#pragma once

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace vesk {

// Progress of a long action: a dialog that comes up only when the action has run for a second,
// with the program's title and a text saying what is being done. While it shows, every window of
// the program is blocked. Until then Step costs next to nothing. The dialog has no cancel button:
// the action always runs to its end, as a cancelled half-made map would be worse than waiting.
class Progress {
 public:
  Progress(QWidget* parent, int total);
  ~Progress();
  // `done` of `total` steps; `text` is asked for only when the dialog is brought up to date.
  void Step(int done, const std::function<QString()>& text);

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  int next_ = 0;  // the next value worth showing
};

}  // namespace vesk
