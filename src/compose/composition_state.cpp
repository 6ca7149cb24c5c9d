// The composition's state as bytes: a tag and a version, then every field in a fixed order.

#include <QDataStream>
#include <QIODevice>

#include "compose/composition_model.h"
#include "platform/errors.h"

namespace vesk {
namespace {

constexpr quint32 kStateTag = 0x564B4350;  // "VKCP"
constexpr quint32 kStateVersion = 1;
// Qt's encoding of a type can depend on the stream version, so writer and reader both set this
// one.
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

// ReadRow must read the same fields in the same order; nothing in the bytes names them.
void WriteRow(QDataStream& out, const CompositionRow& row) {
  out << row.name << row.x << row.y << row.altitude << row.folder << row.base_name;
}

CompositionRow ReadRow(QDataStream& in) {
  CompositionRow row;
  in >> row.name >> row.x >> row.y >> row.altitude >> row.folder >> row.base_name;
  return row;
}

// A count read from the bytes, refused when it is negative or more than the bytes left could hold.
quint32 ReadCount(QDataStream& in) {
  quint32 count = 0;
  in >> count;
  // A loose bound, since a row of six strings takes at least 24 bytes, but enough to stop a count
  // of 4,000,000,000 with 20 bytes left from driving a long loop.
  if (in.status() != QDataStream::Ok || count > in.device()->bytesAvailable()) {
    // The first failure sticks in the stream, so returning 0 skips the loop and the check at the
    // end of parsing still refuses the bytes.
    in.setStatus(QDataStream::ReadCorruptData);
    return 0;
  }
  return count;
}

[[noreturn]] void ThrowNoState() {
  throw Error(ErrorKind::kConvert, QStringLiteral("The bytes are no saved composition"));
}

}  // namespace

QByteArray SerializeCompositionState(const CompositionState& state) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  out << kStateTag << kStateVersion;
  out << static_cast<quint32>(state.objects.size());
  for (const CompositionState::Object& object : state.objects) {
    WriteRow(out, object.cells);
    // The casts fix the widths at 4, 4 and 8 bytes, matching the variables the parser reads into.
    out << qint32(object.top_left.x()) << qint32(object.top_left.y()) << qint64(object.stacking);
  }
  out << qint64(state.next_stacking) << state.project_file;
  out << static_cast<quint32>(state.saved_rows.size());
  for (const CompositionRow& row : state.saved_rows) WriteRow(out, row);
  out << state.background_path << state.background_from_snapshot;
  return bytes;
}

CompositionState ParseCompositionState(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(kStreamVersion);
  quint32 tag = 0;
  quint32 version = 0;
  in >> tag >> version;
  // Checked before anything else is read, as the layout below holds for this version alone.
  if (in.status() != QDataStream::Ok || tag != kStateTag || version != kStateVersion) {
    ThrowNoState();
  }
  CompositionState state;
  const quint32 objects = ReadCount(in);
  // Stops at the first failed read instead of adding empty objects up to the count.
  for (quint32 i = 0; i < objects && in.status() == QDataStream::Ok; ++i) {
    CompositionState::Object object;
    object.cells = ReadRow(in);
    qint32 x = 0;
    qint32 y = 0;
    qint64 stacking = 0;
    in >> x >> y >> stacking;
    object.top_left = QPoint(x, y);
    object.stacking = stacking;
    state.objects.push_back(std::move(object));
  }
  // Read into Qt's own 64-bit type, which the stream operator needs by reference, then copied to
  // the int64_t field.
  qint64 next_stacking = 0;
  in >> next_stacking >> state.project_file;
  state.next_stacking = next_stacking;
  const quint32 saved_rows = ReadCount(in);
  for (quint32 i = 0; i < saved_rows && in.status() == QDataStream::Ok; ++i) {
    state.saved_rows.push_back(ReadRow(in));
  }
  in >> state.background_path >> state.background_from_snapshot;
  // One check covers every read above. Bytes left over are refused too: a valid state with one
  // byte appended throws.
  if (in.status() != QDataStream::Ok || !in.atEnd()) ThrowNoState();
  return state;
}

}  // namespace vesk
