#include "widgets/progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace vesk {

Progress::Progress(QWidget* parent, int total)
    : dialog_(
          std::make_unique<QProgressDialog>(QString(), QString(), 0, std::max(total, 1), parent)) {
  dialog_->setWindowTitle(QCoreApplication::applicationName());
  // The other windows must not take input in the middle of the action.
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(1000);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumWidth(360);
  dialog_->setValue(0);
}

Progress::~Progress() = default;

void Progress::Step(int done, const std::function<QString()>& text) {
  // Each shown step lets the windows repaint; fifty of them are enough for the eye.
  const int stride = std::max(1, dialog_->maximum() / 50);
  if (done < next_) return;
  next_ = done + stride;
  dialog_->setLabelText(text());
  dialog_->setValue(std::min(done, dialog_->maximum()));
}

}  // namespace vesk
