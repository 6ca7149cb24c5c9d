#pragma once

#include <QImage>
#include <string>

#include "create/commands/creation_command.h"

namespace vesk {

// An attached picture replaced by another file's: the item keeps its name and place and takes
// the new picture's size and image name.
class ReplacePicture : public CreationCommand {
 public:
  struct Picture {
    QString file;
    std::string image_name;
    QImage picture;
  };
  ReplacePicture(CreationModel& model, int f, int k, Picture before, Picture after)
      : CreationCommand(model),
        figure_(f),
        item_(k),
        before_(std::move(before)),
        after_(std::move(after)) {}

 protected:
  void Apply() override { Show(after_); }
  void Revert() override { Show(before_); }

 private:
  void Show(const Picture& p) {
    model_.SetPicture(figure_, item_, p.file, p.image_name, p.picture);
  }

  int figure_;
  int item_;
  Picture before_;
  Picture after_;
};

}  // namespace vesk
