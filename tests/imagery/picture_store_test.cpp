#include "imagery/picture_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

#include "formats/bmp_file.h"
#include "imagery/picture_fixtures.h"
#include "platform/code_page.h"
#include "platform/errors.h"

namespace vesk {
namespace {

using test::BmpBytes;
using test::DistinctPicture;
using test::SaveBmp;
using test::TempFolder;

// The text of the error that Get throws, or "" when it throws none.
QString ErrorOf(PictureStore& store, std::string_view name) {
  try {
    store.Get(name);
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kFileOpen);
    return error.Text();
  }
  return {};
}

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 4-bit run-length coded BMP of 120 bytes whose only code ends the picture: width x height pixels
// claimed by two bytes of data.
std::string RleBomb(uint32_t width, uint32_t height) {
  std::string bytes(118, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLe32(bytes, 2, 120);
  PutLe32(bytes, 10, 118);  // the pixel data follows the 16-colour palette
  PutLe32(bytes, 14, 40);
  PutLe32(bytes, 18, width);
  PutLe32(bytes, 22, height);
  bytes[26] = 1;  // planes
  bytes[28] = 4;  // bits a pixel
  bytes[30] = 2;  // RLE4
  PutLe32(bytes, 34, 2);
  PutLe32(bytes, 46, 16);
  return bytes + std::string("\0\1", 2);
}

TEST(PictureStoreTest, DecodesOnceWhateverTheSpelling) {
  TempFolder game;
  const QImage picture = DistinctPicture(4, 4);
  SaveBmp(game, "Tiles/Grass.bmp", picture);
  PictureStore store(game.Path());

  const StoredPicture& first = store.Get("TILES\\GRASS.BMP");
  EXPECT_EQ(first.image, picture);
  EXPECT_EQ(first.image.format(), QImage::Format_RGB32);
  EXPECT_EQ(&store.Get("tiles\\grass.bmp"), &first);
  EXPECT_EQ(&store.Get("Tiles/Grass.bmp"), &first);
  EXPECT_EQ(&store.Get("TILES\\GRASS.BMP"), &first);
  EXPECT_EQ(store.FilesRead(), 1);
}

TEST(PictureStoreTest, VariantsAreMadeOnceAndShared) {
  TempFolder game;
  SaveBmp(game, "A.BMP", DistinctPicture(4, 4));
  PictureStore store(game.Path());
  const StoredPicture& picture = store.Get("A.BMP");
  const Mirror flip{true, false};
  const QImage flipped = store.Mirrored(picture, flip);
  EXPECT_EQ(flipped, vesk::Mirrored(picture.image, flip));
  EXPECT_EQ(store.Mirrored(picture, flip).cacheKey(), flipped.cacheKey());
  EXPECT_EQ(store.Mirrored(picture, {}).cacheKey(), picture.image.cacheKey());

  const QRgb key = picture.image.pixel(1, 1);
  const QImage keyed = store.KeyedTransparent(picture, flip, key);
  EXPECT_EQ(keyed, MakeKeyTransparent(flipped, key));
  EXPECT_EQ(store.KeyedTransparent(picture, flip, key).cacheKey(), keyed.cacheKey());
  EXPECT_NE(store.KeyedTransparent(picture, {}, key).cacheKey(), keyed.cacheKey());
  EXPECT_NE(store.KeyedTransparent(picture, flip, picture.image.pixel(2, 2)).cacheKey(),
            keyed.cacheKey());
}

// Variants listed with the files read ahead are made by the workers and handed out as if made when
// asked: the same pixels, in any order of asking, also for a variant no worker could make (its mask
// gives no key colour, so the load's carried key is asked for) and one not listed at all.
TEST(PictureStoreTest, VariantsMadeAheadAreTheVariantsMadeWhenAsked) {
  TempFolder game;
  const QImage a = DistinctPicture(5, 3, 1);
  SaveBmp(game, "A.BMP", a);
  QImage black_corner(4, 4, QImage::Format_RGB32);
  black_corner.fill(Qt::white);
  black_corner.setPixel(1, 1, qRgb(0, 0, 0));
  SaveBmp(game, "A.MASK.BMP", black_corner);
  QImage white(4, 4, QImage::Format_RGB32);
  white.fill(Qt::white);
  SaveBmp(game, "W.MASK.BMP", white);
  const QRgb key = a.pixel(1, 1);
  const QRgb carried = qRgb(0, 0, 0);
  struct Asked {
    Mirror mirror;
    std::optional<QRgb> key;
  };
  const std::vector<Asked> asked = {{{true, false}, std::nullopt},
                                    {{false, true}, key},
                                    {{}, key},
                                    {{true, true}, carried},
                                    {{false, true}, std::nullopt}};
  PicturesToRead list;
  list.names = {"A.BMP", "A.MASK.BMP", "W.MASK.BMP"};
  list.variants = {{"A.BMP", "", {true, false}, 1},
                   {"A.BMP", "A.MASK.BMP", {false, true}, 2},
                   {"A.BMP", "A.MASK.BMP", {}, 2},
                   {"A.BMP", "W.MASK.BMP", {true, true}, 3}};
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "asked last first" : "asked in the listed order");
    PictureStore store(game.Path());
    store.Prefetch(std::function<PicturesToRead()>([list] { return list; }));
    const StoredPicture& picture = store.Get("A.BMP");
    std::vector<Asked> order = asked;
    if (reversed) std::reverse(order.begin(), order.end());
    for (const Asked& one : order) {
      if (one.key) {
        EXPECT_EQ(store.KeyedTransparent(picture, one.mirror, *one.key),
                  MakeKeyTransparent(vesk::Mirrored(a, one.mirror), *one.key));
      } else {
        EXPECT_EQ(store.Mirrored(picture, one.mirror), vesk::Mirrored(a, one.mirror));
      }
    }
    EXPECT_EQ(store.FilesRead(), 1);
  }
}

// A refresh reads every file again, but an unchanged one hands out the pictures the map shows.
TEST(PictureStoreTest, UnchangedFilesReuseTheEarlierActionsPictures) {
  TempFolder game;
  SaveBmp(game, "A.BMP", DistinctPicture(4, 4, 1));
  SaveBmp(game, "B.BMP", DistinctPicture(4, 4, 2));
  const Mirror flip{false, true};
  auto load = std::make_shared<PictureStore>(game.Path());
  const QImage a_flipped = load->Mirrored(load->Get("A.BMP"), flip);
  const QRgb key = DistinctPicture(4, 4, 2).pixel(1, 1);
  const QImage b_keyed = load->KeyedTransparent(load->Get("B.BMP"), flip, key);
  const QImage b = load->Get("B.BMP").image;

  SaveBmp(game, "B.BMP", DistinctPicture(4, 4, 3));  // changed on disk
  PictureStore refresh(game.Path());
  refresh.ReuseUnchanged(load);
  const StoredPicture& a = refresh.Get("a.bmp");
  EXPECT_EQ(refresh.FilesRead(), 1) << "the file is read again";
  EXPECT_EQ(refresh.Mirrored(a, flip).cacheKey(), a_flipped.cacheKey());
  EXPECT_NE(refresh.Mirrored(a, {true, false}).cacheKey(), a_flipped.cacheKey());
  const StoredPicture& changed = refresh.Get("B.BMP");
  EXPECT_EQ(changed.image, DistinctPicture(4, 4, 3));
  EXPECT_NE(changed.image.cacheKey(), b.cacheKey());
  EXPECT_EQ(refresh.KeyedTransparent(changed, flip, key),
            MakeKeyTransparent(vesk::Mirrored(DistinctPicture(4, 4, 3), flip), key));

  PictureStore later(game.Path());
  later.ReuseUnchanged(nullptr);
  EXPECT_NE(later.Get("A.BMP").image.cacheKey(), load->Get("A.BMP").image.cacheKey());
}

TEST(PictureStoreTest, ErrorsNameTheFileAsTheMissionJoinsIt) {
  TempFolder temp;
  const std::string good = BmpBytes(DistinctPicture(4, 4));
  temp.Write("OUTSIDE.BMP", good);
  temp.Write("game/TRUNC.BMP", good.substr(0, good.size() - 5));
  temp.Write("game/TEXT.BMP", "not a picture at all");
  std::string huge = good;
  PutLe32(huge, 18, 100000);  // 100000 x 100000 claimed by a file of a few bytes
  PutLe32(huge, 22, 100000);
  temp.Write("game/HUGE.BMP", huge);
  std::string header_only = good.substr(0, 54);
  PutLe32(header_only, 18, 30000);
  PutLe32(header_only, 22, 30000);
  temp.Write("game/BIG.BMP", header_only);
  std::string bad_bits = good;
  bad_bits[28] = 7;
  temp.Write("game/BITS.BMP", bad_bits);
  QDir(temp.File("game")).mkdir("FOLDER.BMP");
  temp.Write("game/BOMB.BMP", RleBomb(8, 4194240));

  const QString game = temp.File("game");
  // Read ahead on another thread or not, the same errors.
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "read when asked");
    PictureStore store(game);
    if (ahead) {
      store.Prefetch({"MISSING.BMP", "TRUNC.BMP", "TEXT.BMP", "HUGE.BMP", "BIG.BMP", "BOMB.BMP",
                      "BITS.BMP", "FOLDER.BMP"});
    }
    // The name as the mission gives it, with this system's separators.
    const QString prefix = "Cannot open file \"" + QDir::toNativeSeparators(game + "/");
    struct Case {
      const char* name;
      const char* reason;
    };
    const Case cases[] = {
        {"MISSING.BMP", "No such file or directory"},
        {"..\\OUTSIDE.BMP", "No such file or directory"},
        {"FOLDER.BMP", "No such file or directory"},
        {"NUL\0.BMP", "No such file or directory"},
        {"TRUNC.BMP", "The BMP picture is truncated."},
        {"TEXT.BMP", "The file is not a BMP picture."},
        {"HUGE.BMP", "The BMP picture is too large: 100000 \u00d7 100000 pixels."},
        {"BIG.BMP", "The BMP picture is too large: 30000 \u00d7 30000 pixels."},
        {"BOMB.BMP", "The BMP picture is too large: 8 \u00d7 4194240 pixels."},
        {"BITS.BMP", "The BMP header is not valid."},
    };
    for (const Case& c : cases) {
      const std::string_view name(c.name, std::char_traits<char>::length(c.name) +
                                              (std::string_view(c.name) == "NUL" ? 5 : 0));
      EXPECT_EQ(ErrorOf(store, name).toStdString(),
                (prefix + QDir::toNativeSeparators(DecodeCp1251(name).replace('\\', '/')) + "\". " +
                 QString::fromUtf8(c.reason))
                    .toStdString());
    }
    EXPECT_EQ(
        ErrorOf(store, "SUB\\MISSING.BMP"),
        prefix + QDir::toNativeSeparators("SUB/MISSING.BMP") + "\". No such file or directory");
  }
}

TEST(PictureStoreTest, PicturesOfOneActionStayWithinTheBudget) {
  TempFolder game;
  SaveBmp(game, "A.BMP", DistinctPicture(4, 4));
  SaveBmp(game, "B.BMP", DistinctPicture(6, 6));
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "read when asked");
    PictureStore store(game.Path(), 40);
    if (ahead) store.Prefetch({"A.BMP", "B.BMP"});
    const StoredPicture& a = store.Get("A.BMP");  // 16 of 40
    store.Mirrored(a, {true, false});             // 32
    EXPECT_EQ(ErrorOf(store, "B.BMP"),            // 36 more would make 68
              "Cannot open file \"" + QDir::toNativeSeparators(game.Path() + "/B.BMP") +
                  "\". The pictures of this action would take more than 40 pixels together; this "
                  "one is 6 \u00d7 6.");
    store.Mirrored(a, {true, false});  // made already: costs nothing
    try {
      store.KeyedTransparent(a, {}, 0);  // 48
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_TRUE(error.Text().contains("A.BMP\". The pictures of this action"))
          << error.Text().toStdString();
    }
  }
  EXPECT_TRUE(PictureStore(game.Path()).Get("B.BMP").image.width() == 6);
}

TEST(PictureStoreTest, PicturesReadAheadAreTheFilesPictures) {
  TempFolder game;
  const QImage a = DistinctPicture(5, 3, 1);
  const QImage b = DistinctPicture(2, 7, 2);
  SaveBmp(game, "A.BMP", a);
  SaveBmp(game, "sub/B.BMP", b);
  const QImage c = DistinctPicture(4, 4, 3);
  SaveBmp(game, "C.BMP", c);
  {
    PictureStore store(game.Path());
    store.Prefetch({"a.bmp", "SUB\\b.BMP", "GONE.BMP"});
    EXPECT_EQ(store.Get("A.BMP").image, a);  // another spelling of a file read ahead
    EXPECT_EQ(store.Get("Sub\\B.bmp").image, b);
    EXPECT_EQ(store.FilesRead(), 2);
    EXPECT_FALSE(ErrorOf(store, "GONE.BMP").isEmpty());
  }
  // Asked for in another order than read ahead, and under two spellings of which both were read
  // ahead: each file is read once and each name gets its picture.
  PictureStore store(game.Path());
  store.Prefetch({"A.BMP", "a.bmp", "C.BMP", "SUB\\B.BMP"});
  EXPECT_EQ(store.Get("SUB\\B.BMP").image, b);
  EXPECT_EQ(store.Get("a.bmp").image, a);
  EXPECT_EQ(store.Get("A.BMP").image, a);
  EXPECT_EQ(store.Get("C.BMP").image, c);
  EXPECT_EQ(store.FilesRead(), 3);
}

TEST(PictureStoreTest, ReadAheadIsDoneWithoutAnyGet) {
  using namespace std::chrono_literals;
  TempFolder game;
  SaveBmp(game, "A.BMP", DistinctPicture(5, 3, 1));
  SaveBmp(game, "B.BMP", DistinctPicture(2, 7, 2));
  std::shared_future<void> done;
  {
    PictureStore store(game.Path());
    EXPECT_EQ(store.ReadAheadDone().wait_for(0s), std::future_status::ready);
    store.Prefetch({"A.BMP", "GONE.BMP", "B.BMP"});
    done = store.ReadAheadDone();
    EXPECT_EQ(done.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(store.Get("B.BMP").image, DistinctPicture(2, 7, 2));
  }
  // Not done while the list is being made; done once the store is gone, whatever was left.
  {
    // Made before the store, so that they outlive its workers, which the store waits for.
    std::promise<void> listed;
    std::future<void> may_list = listed.get_future();
    PictureStore store(game.Path());
    store.Prefetch(std::function<std::vector<std::string>()>([&] {
      may_list.wait();
      return std::vector<std::string>{"A.BMP"};
    }));
    done = store.ReadAheadDone();
    EXPECT_NE(done.wait_for(0s), std::future_status::ready);
    listed.set_value();
  }
  EXPECT_EQ(done.wait_for(0s), std::future_status::ready);
}

TEST(PictureStoreTest, PictureWithoutPixelsIsNull) {
  TempFolder game;
  std::string empty = BmpBytes(DistinctPicture(4, 4)).substr(0, 54);
  PutLe32(empty, 18, 0);
  game.Write("EMPTY.BMP", empty);
  PictureStore store(game.Path());
  EXPECT_TRUE(store.Get("EMPTY.BMP").image.isNull());
}

TEST(BmpFileTest, TopDownAndPalettePicturesDecode) {
  const int limit = QImageReader::allocationLimit();
  const QImage picture = DistinctPicture(3, 2);
  // A negative height stores the rows top-down.
  std::string bytes = BmpBytes(picture);
  const int stride = 12;  // 3 pixels x 3 bytes, padded to 4
  std::string top_down = bytes.substr(0, 54);
  PutLe32(top_down, 22, static_cast<uint32_t>(-2));
  top_down += bytes.substr(54 + stride, stride) + bytes.substr(54, stride);
  QString reason;
  const std::optional<QImage> decoded = DecodeBmp(top_down, reason);
  ASSERT_TRUE(decoded) << reason.toStdString();
  EXPECT_EQ(*decoded, picture);

  const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  indexed.save(&buffer, "BMP");
  const std::optional<QImage> from_palette = DecodeBmp(data.toStdString(), reason);
  ASSERT_TRUE(from_palette) << reason.toStdString();
  EXPECT_EQ(from_palette->format(), QImage::Format_RGB32);
  EXPECT_EQ(*from_palette, indexed.convertToFormat(QImage::Format_RGB32));

  // Reading small BMPs leaves the program's picture size limit as it was: other pictures read
  // later (a sketch of the creation window) may be larger.
  EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

// Uncompressed 24-bit pictures with the common header are converted without the general decoder:
// its pixels must be those of the general decoder, for every row padding, row order and gap
// before the pixels.
TEST(BmpFileTest, Common24BitPicturesDecodeAsTheGeneralDecoderDoes) {
  struct Case {
    int width;
    int height;
    bool top_down;
    uint32_t gap;  // bytes between the header and the pixels
  };
  const Case cases[] = {{1, 1, false, 0}, {2, 3, false, 0}, {3, 2, true, 0},
                        {5, 4, false, 6}, {4, 5, true, 10}, {7, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.top_down ? " top-down" : "")
                                    << " gap " << c.gap);
    const std::string plain = BmpBytes(DistinctPicture(c.width, c.height, c.width));
    std::string bytes = plain.substr(0, 54) + std::string(c.gap, '\x5a') + plain.substr(54);
    PutLe32(bytes, 10, 54 + c.gap);
    if (c.top_down) PutLe32(bytes, 22, static_cast<uint32_t>(-c.height));
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    const QImage general = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(general.isNull());
    QString reason;
    const std::optional<QImage> decoded = DecodeBmp(bytes, reason);
    ASSERT_TRUE(decoded) << reason.toStdString();
    EXPECT_EQ(decoded->format(), QImage::Format_RGB32);
    EXPECT_EQ(*decoded, general);
  }
}

TEST(BmpFileTest, PixelsOfAPictureAreFoundInItsFileWithoutDecoding) {
  const QImage picture = DistinctPicture(5, 3, 4);
  const std::string bytes = BmpBytes(picture);
  std::string top_down = bytes.substr(0, 54);
  PutLe32(top_down, 22, static_cast<uint32_t>(-3));
  const int stride = 16;  // 5 pixels x 3 bytes, padded to 4
  for (int y = 2; y >= 0; --y) top_down += bytes.substr(54 + y * stride, stride);
  QImage changed = picture;
  changed.setPixel(4, 2, qRgb(1, 2, 3));
  QByteArray indexed;
  QBuffer buffer(&indexed);
  buffer.open(QIODevice::WriteOnly);
  picture.convertToFormat(QImage::Format_Indexed8).save(&buffer, "BMP");
  struct Case {
    const char* what;
    std::string bytes;
    QImage picture;
    bool same;
  };
  const Case cases[] = {
      {"the file's picture", bytes, picture, true},
      {"rows stored top-down", top_down, picture, true},
      {"one pixel differs", bytes, changed, false},
      {"another size", bytes, picture.copy(0, 0, 5, 2), false},
      {"a picture with alpha", bytes, picture.convertToFormat(QImage::Format_ARGB32), false},
      {"a file of another kind, left to the decoder", indexed.toStdString(),
       picture.convertToFormat(QImage::Format_Indexed8).convertToFormat(QImage::Format_RGB32),
       false},
      {"a truncated file", bytes.substr(0, bytes.size() - 1), picture, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BmpHasPixelsOf(c.bytes, c.picture), c.same) << c.what;
  }
}

TEST(BmpFileTest, FilesReadIntoOneBufferGiveTheirOwnBytes) {
  TempFolder folder;
  QDir(folder.Path()).mkpath("FOLDER.BMP");
  std::string too_large = BmpBytes(DistinctPicture(2, 2)).substr(0, 54);
  PutLe32(too_large, 18, 9000);
  PutLe32(too_large, 22, 9000);
  struct Case {
    const char* name;
    std::string bytes;  // as written; none for a name that is no file
    bool read;
  };
  // Larger and smaller files after each other, so that the buffer grows and is read short of its
  // end; what cannot be read gives nothing, for ReadBmpBytes to say why.
  const Case cases[] = {
      {"SMALL.BMP", BmpBytes(DistinctPicture(2, 1)), true},
      {"LARGE.BMP", BmpBytes(DistinctPicture(300, 200, 2)), true},
      {"TINY.BMP", "BM", true},
      {"EMPTY.BMP", "", true},
      {"LARGER.BMP", BmpBytes(DistinctPicture(500, 300, 3)), true},
      {"TOOLARGE.BMP", too_large, false},
      {"GONE.BMP", {}, false},
      {"FOLDER.BMP", {}, false},
      {"AGAIN.BMP", BmpBytes(DistinctPicture(3, 3, 4)), true},
  };
  std::string buffer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.Path() + "/" + c.name;
    if (!c.bytes.empty() || c.read) folder.Write(c.name, c.bytes);
    const std::optional<std::string_view> read = ReadBmpBytesInto(path, 1000 * 1000, buffer);
    ASSERT_EQ(read.has_value(), c.read);
    if (read) {
      EXPECT_TRUE(*read == c.bytes);
    }
  }
}

}  // namespace
}  // namespace vesk
