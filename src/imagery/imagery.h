#pragma once

// The rules that turn a tile's cells and picture files into the pixels of its tile picture:
// picture lookup, mirroring, key colour, start point and tiling. Pure functions over QImage.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;

namespace vesk {

// The kinds of tile picture a file or format cell can name.
enum class PictureKind { kNone, kBmp, kRle };

// The files a tile reads from the game folder, named as the mission writes them (bytes).
struct PictureFiles {
  PictureKind kind = PictureKind::kNone;
  std::string picture;  // empty for kNone
  std::string mask;     // RLE only
};

// The kind named by `kind_text`, compared exactly: "BMP" or "RLE"; anything else is kNone.
PictureKind PictureKindOf(std::string_view kind_text);

// The files of a tile: for "BMP" the file cell itself; for "RLE" the cell up to and including its
// first "." followed by "BMP", and the same followed by "MASK.BMP"; for any other kind none.
// The load takes `kind_text` from TileFormat(file cell), the refresh from the format cell.
PictureFiles LookUpPictureFiles(std::string_view kind_text, std::string_view file_cell);

// Which ways a tile's picture is mirrored.
struct Mirror {
  bool left_right = false;
  bool top_bottom = false;
  bool operator==(const Mirror&) const = default;
};

// The mirror cell: "X" as its first character flips left-right, "Y" as its second top-bottom.
Mirror ReadMirror(std::string_view mirror_cell);

// Mirrors the bitmap in place. horizontal: in every row, pixels x and w-1-x swap; otherwise rows y
// and h-1-y swap. A bitmap whose colour is not 24-bit (RGB888 or RGB32) is converted to RGB888
// first, dropping any alpha.
void FlipBitmap(QImage& bitmap, bool horizontal);

// The picture mirrored as `mirror` asks: the pixels FlipBitmap gives (left-right first), in a new
// picture, or the picture itself when nothing flips.
QImage Mirrored(const QImage& picture, Mirror mirror);

// The key colour of an RLE tile: the mask is probed at (1, 1), (mw-1, 1), (mw-1, mh-1), (1, mh-1)
// in that order; at the first black probe (colour value 0) the key is the picture's colour at the
// same corner of the picture, (1, 1), (pw-1, 1), (pw-1, ph-1) or (1, ph-1). Nothing when no probe
// is black or that corner lies outside the picture. A probe outside the mask is not black.
std::optional<QRgb> FindKeyColour(const QImage& mask, const QImage& picture);

// The key colour carried through one load or refresh: black until a mask gives one, then the last
// one found.
class KeyColourTracker {
 public:
  // The key colour for this tile: the one the mask gives, or the last one found.
  QRgb Next(const QImage& mask, const QImage& picture);

 private:
  // What FindKeyColour gave for a mask and picture, by their cache keys: a load meets the same
  // pair for many tiles, and probing the pictures costs more than looking the pair up.
  struct Found {
    qint64 picture = 0;
    std::optional<QRgb> key;
  };
  std::unordered_map<qint64, std::vector<Found>> found_by_mask_;
  QRgb last_ = qRgb(0, 0, 0);
};

// A picture whose pixels of the key colour (compared on red, green and blue) are transparent and
// all others opaque, in ARGB32_Premultiplied.
QImage MakeKeyTransparent(const QImage& picture, QRgb key);

// MakeKeyTransparent(Mirrored(picture, mirror), key), made in one pass without the mirrored
// picture.
QImage MakeKeyTransparent(const QImage& picture, Mirror mirror, QRgb key);

// The opaque picture a MakeKeyTransparent picture was made from, in Format_RGB32: its see-through
// pixels take the key colour back. MakeKeyTransparent(RestoreKeyColour(p, key), key) is p.
QImage RestoreKeyColour(const QImage& keyed, QRgb key);

// The start of the tiling along one axis: -shift when shift >= 0, else -|shift + size|. The load
// passes the picture's size, the refresh the tile picture's own size. Never positive.
int64_t TileStart(int32_t shift, int32_t size);

// Draws `stamp` into `target` at (sx + i * step_w, sy + j * step_h) for j = 0, 1, ... while the row
// lies at or above the target's height and, within each row, for i = 0, 1, ... up to the first
// column at or right of the target's width, rows in order and left to right within a row, every
// pixel copied (no blending); what falls outside the target is cut off. Draws that cannot reach
// the target are skipped. A step of zero (or less) draws nothing. The tile picture uses its own
// picture as stamp and step; the mask copy the mask as stamp and the picture's size as step.
void TileInto(QImage& target, const QImage& stamp, int64_t sx, int64_t sy, int step_w, int step_h);

// TileInto with the picture's own size as step.
void TileInto(QImage& target, const QImage& picture, int64_t sx, int64_t sy);

// Paints what TileInto would draw into a tile picture of width x height, for the part that lies in
// `exposed` (tile coordinates, the tile's top-left at 0, 0), straight from the shared picture and
// without a bitmap of the tile's size. Blends with the painter's composition mode, so a picture
// made by MakeKeyTransparent shows what lies below through its key colour. A null picture paints
// nothing.
void PaintTiled(QPainter& painter, const QRectF& exposed, const QImage& picture, int64_t sx,
                int64_t sy, int width, int height);

}  // namespace vesk
