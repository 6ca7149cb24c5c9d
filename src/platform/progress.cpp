#include "platform/progress.h"

#include <QProgressDialog>

namespace vesk {

Progress::Progress(QWidget* parent, const QString& label, int total)
    : dialog_(std::make_unique<QProgressDialog>(label, QString(), 0, std::max(total, 1), parent)) {
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setMinimumDuration(1000);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
}

Progress::~Progress() = default;

void Progress::Step(int done) {
  // Each shown step lets the windows repaint; fifty of them are enough for the eye.
  const int stride = std::max(1, dialog_->maximum() / 50);
  if (done < next_) return;
  next_ = done + stride;
  dialog_->setValue(std::min(done, dialog_->maximum()));
}

}  // namespace vesk
