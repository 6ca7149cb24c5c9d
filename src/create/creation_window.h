#pragma once

#include <QWidget>

#include "app/ui_texts.h"

namespace vesk {

class Dialogs;
struct Settings;

// The object creation window: figures drawn in the game's oblique projection over a sketch.
class CreationWindow : public QWidget {
  Q_OBJECT

 public:
  CreationWindow(Dialogs& dialogs, Settings& settings);

  // The language switch: control texts, and the message texts of this window (0 English,
  // 1 Russian).
  void ApplyLanguage(Language language);
  void SetMessageLanguage(int index);
  // The four arrow buttons show their arrows in the symbol font.
  void SetArrowCaptions();

  const MessageTexts& Messages() const { return messages_; }

 private:
  Dialogs& dialogs_;
  Settings& settings_;  // shared with the other two windows
  MessageTexts messages_ = InitialMessages();
};

}  // namespace vesk
