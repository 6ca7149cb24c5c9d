#pragma once

#include <QWidget>

#include "app/ui_texts.h"

namespace vesk {

class Dialogs;
struct Settings;

// The map compositing window: object packages laid over a background picture.
class ComposeWindow : public QWidget {
  Q_OBJECT

 public:
  ComposeWindow(Dialogs& dialogs, Settings& settings);

  // The language switch: control texts, and the message texts of this window (0 English,
  // 1 Russian).
  void ApplyLanguage(Language language);
  void SetMessageLanguage(int index);
  // Hides the grid's two working columns.
  void HideSpareColumns();

  const MessageTexts& Messages() const { return messages_; }

 private:
  Dialogs& dialogs_;
  Settings& settings_;  // shared with the other two windows
  MessageTexts messages_ = InitialMessages();
};

}  // namespace vesk
