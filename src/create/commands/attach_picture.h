#pragma once

#include <QImage>

#include "create/commands/creation_command.h"

namespace vesk {

// A picture attached to an ordinary figure or the background details, as its last item.
class AttachPicture : public CreationCommand {
 public:
  AttachPicture(CreationModel& model, int f, AttachedItem item, QImage picture)
      : CreationCommand(model), figure_(f), item_(std::move(item)), picture_(std::move(picture)) {}

 protected:
  void Apply() override { model_.AttachItem(figure_, item_, picture_); }
  void Revert() override { model_.DetachLastItem(figure_); }

 private:
  int figure_;
  AttachedItem item_;
  QImage picture_;
};

}  // namespace vesk
