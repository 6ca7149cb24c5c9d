#pragma once

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace vesk {

// Progress of a long action: a dialog that comes up only when the action has run for a second.
// Until then Step costs next to nothing. The dialog has no cancel button: the action always runs to
// its end, as a cancelled half-made map would be worse than waiting.
class Progress {
 public:
  Progress(QWidget* parent, const QString& label, int total);
  ~Progress();
  void Step(int done);

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  int next_ = 0;  // the next value worth showing
};

}  // namespace vesk
