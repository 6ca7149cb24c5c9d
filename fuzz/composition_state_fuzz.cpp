// The composition's saved state (the bytes a later recovery reads back): any bytes are either
// refused with the conversion error or read as a state that is written and read back unchanged.

#include <QByteArray>

#include "compose/composition_model.h"
#include "fuzz_input.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  vesk::CompositionState state;
  try {
    state = vesk::ParseCompositionState(bytes);
  } catch (const vesk::Error& error) {
    Check(error.kind() == vesk::ErrorKind::kConvert, "only a conversion can fail");
    return 0;
  }
  const QByteArray again = vesk::SerializeCompositionState(state);
  Check(vesk::ParseCompositionState(again) == state, "a written state reads back unchanged");
  Check(again.size() <= bytes.size(), "the state holds no more than its bytes said");
  return 0;
}
