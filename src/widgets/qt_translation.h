#pragma once

namespace vesk {

// Qt's own texts (the buttons and labels of the file, colour and message dialogs) follow the
// interface language: Russian loads Qt's Russian translation where the system has it, English
// removes it. Returns false when Russian was asked for and no translation was found.
bool UseQtTranslation(bool russian);

}  // namespace vesk
