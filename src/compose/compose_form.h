#pragma once

#include <QWidget>

#include "app/ui_texts.h"

namespace vesk {

class Dialogs;

// The map compositing window: object packages laid over a background picture.
class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(Dialogs& dialogs);

  // The language switch: control texts, and the message texts of this window (0 English,
  // 1 Russian).
  void ApplyLanguage(Language language);
  void SetMessageLanguage(int index);
  // Hides the grid's two working columns.
  void HideSpareColumns();

  const MessageTexts& Messages() const { return messages_; }

 private:
  Dialogs& dialogs_;
  MessageTexts messages_ = InitialMessages();
};

}  // namespace vesk
