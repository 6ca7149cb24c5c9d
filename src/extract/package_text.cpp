#include "extract/package_text.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "extract/package_marks.h"
#include "mission/mission_text.h"

namespace vesk {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool NamesPoly(const MissionDocument& doc, int32_t p) {
  return p >= 0 && static_cast<size_t>(p) < doc.polys.size();
}

bool NamesTile(const MissionDocument& doc, int32_t n) {
  return n >= 0 && static_cast<size_t>(n) < doc.tiles.size();
}

// The first POLY of each name. Made only when a companion is looked for, and once per text: a
// search from POLY 0 for every chosen base name would cost the whole index each time.
class CompanionFinder {
 public:
  explicit CompanionFinder(const MissionDocument& doc) : doc_(doc) {}

  std::optional<int32_t> Find(const std::string& name) {
    if (!built_) Build();
    const auto it = first_.find(name);
    if (it == first_.end()) return std::nullopt;
    return it->second;
  }

 private:
  void Build() {
    first_.reserve(doc_.polys.size());
    for (size_t p = 0; p < doc_.polys.size(); ++p) {
      first_.try_emplace(doc_.polys[p].name, static_cast<int32_t>(p));
    }
    built_ = true;
  }

  const MissionDocument& doc_;
  bool built_ = false;
  std::unordered_map<std::string_view, int32_t> first_;
};

// Writes the package body and keeps the running minimum of Z.
class BodyWriter {
 public:
  BodyWriter(const MissionDocument& doc, bool renumber, std::string& text)
      : doc_(doc), renumber_(renumber), text_(text), companions_(doc) {}

  void SingleTile(int32_t n) { Line(doc_.lines[static_cast<size_t>(doc_.tiles[n].line)]); }

  void Poly(int32_t p) {
    const auto [first, end] = doc_.PolyLineRange(p);
    for (int32_t i = first; i < end; ++i) {
      const std::string_view line = doc_.lines[static_cast<size_t>(i)];
      if (renumber_ && StatementKind(line) == Statement::kPoly) {
        MarkedPoly marked = MarkPolyNumber(line);
        if (marked.z) FoldZ(*marked.z);
        Line(marked.line);
      } else {
        Line(line);
      }
    }
    Companion(doc_.polys[static_cast<size_t>(p)].name);
  }

  int32_t MinimumZ() const { return min_z_.value_or(0); }

 private:
  void Companion(const std::string& name) {
    std::optional<std::string> base = CompanionBaseName(name);
    if (!base || !handled_.insert(*base).second) return;
    const std::optional<int32_t> companion = companions_.Find(CompanionName(*base));
    if (!companion) return;
    const auto [first, end] = doc_.PolyLineRange(*companion);
    for (int32_t i = first; i < end; ++i) {
      const std::string_view line = doc_.lines[static_cast<size_t>(i)];
      if (renumber_ && StatementKind(line) == Statement::kPoly) {
        Line(MarkCompanionNumber(line));
      } else {
        Line(line);
      }
    }
  }

  void FoldZ(int32_t z) {
    if (!min_z_ || z < *min_z_) min_z_ = z;
  }

  void Line(std::string_view line) {
    text_ += line;
    text_ += kLineEnd;
  }

  const MissionDocument& doc_;
  bool renumber_;
  std::string& text_;
  CompanionFinder companions_;
  std::unordered_set<std::string> handled_;
  std::optional<int32_t> min_z_;
};

}  // namespace

std::string BuildPackageText(const MissionDocument& doc, std::span<const int32_t> tiles,
                             std::span<const int32_t> polys, bool renumber, int64_t left,
                             int64_t top) {
  // The header's Z is known only at the end; the body is written first and the header put before
  // it, which costs one copy of the text instead of a second pass over the lines.
  std::string body;
  BodyWriter writer(doc, renumber, body);
  for (const int32_t n : tiles) {
    if (NamesTile(doc, n)) writer.SingleTile(n);
  }
  for (const int32_t p : polys) {
    if (NamesPoly(doc, p)) writer.Poly(p);
  }
  std::string text = ";";
  text += std::to_string(left);
  text += ',';
  text += std::to_string(top);
  text += ',';
  text += std::to_string(writer.MinimumZ());
  text += kLineEnd;
  text += body;
  return text;
}

}  // namespace vesk
