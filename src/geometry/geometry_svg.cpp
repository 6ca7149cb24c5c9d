/*
 * Builds the whole SVG in one string, appended to from front to back. Each outline gives two
 * elements, and each element is made in three steps: OpenElement writes the tag's start and leaves
 * it open, GeometrySvg adds the coordinates as attributes, and CloseElement ends the tag and adds
 * the title. The steps must run in that order, since each continues the text where the last one
 * stopped.
 */
#include "geometry/geometry_svg.h"

#include "geometry/mission_geometry.h"
#include "mission/mission_document.h"
#include "platform/code_page.h"
#include "platform/shown_text.h"

namespace vesk {
namespace {

constexpr std::string_view kEnd = "\r\n";

// Goes through the text byte by byte after it has become UTF-8. Bytes of multi-byte characters are
// all 0x80 or above, so they match no case and are copied whole; the unsigned cast keeps them from
// counting as negative, thus as control characters.
void AppendEscaped(std::string& out, std::string_view name_bytes) {
  const std::string text = DecodeCp1251(name_bytes).toStdString();
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters cannot stand in XML 1.0 text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
}

void AppendNumber(std::string& out, int64_t value) { out += std::to_string(value); }

void OpenElement(std::string& out, std::string_view element, const PolyOutline& outline,
                 std::string_view part) {
  out += "  <";
  out += element;
  out += " data-line=\"";
  AppendNumber(out, outline.file_line);
  out += "\" data-part=\"";
  out += part;
  // Presentation attributes, which every viewer reads (some ignore style sheets).
  out += part == "top" ? "\" stroke=\"#c0392b\"" : "\" stroke=\"#1f4e9c\"";
}

void CloseElement(std::string& out, std::string_view element, std::string_view name) {
  out += "><title>";
  // A title names the figure: a name of megabytes is written shortened.
  std::string shortened;
  // Shortened before it is escaped, so that the cut cannot fall inside an entity such as &amp;.
  AppendEscaped(out, ShortenedBytes(name, shortened));
  out += "</title></";
  out += element;
  out += '>';
  out += kEnd;
}

}  // namespace

std::string GeometrySvg(const MissionDocument& doc, const MissionGeometry& geometry, int64_t width,
                        int64_t height) {
  std::string out;
  // An estimate that saves regrowth, not a limit: 1000 outlines reserve 240,200 bytes.
  out.reserve(200 + geometry.Outlines().size() * 240);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  out += kEnd;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  AppendNumber(out, width);
  out += "\" height=\"";
  AppendNumber(out, height);
  out += "\" viewBox=\"0 0 ";
  AppendNumber(out, width);
  out += ' ';
  AppendNumber(out, height);
  out += "\">";
  out += kEnd;
  out += "<g fill=\"none\" stroke-width=\"1\">";
  out += kEnd;
  for (const PolyOutline& outline : geometry.Outlines()) {
    // `poly` indexes the document's list, so `doc` must be the one the geometry was made from.
    // POLYs without an outline are skipped there, so an outline's own position would not do.
    const std::string& name = doc.polys[outline.poly].name;
    if (outline.kind == PolyOutline::Kind::kPrism) {
      // SVG paints in document order: the top ring comes second and covers the bottom one where
      // they cross.
      for (const bool top : {false, true}) {
        OpenElement(out, "polygon", outline, top ? "top" : "bottom");
        out += " points=\"";
        bool first = true;
        // The first corner is not repeated at the end, as a polygon closes itself.
        for (const QPoint& p : top ? geometry.Top(outline) : geometry.Bottom(outline)) {
          if (!first) out += ' ';
          first = false;
          AppendNumber(out, p.x());
          out += ',';
          AppendNumber(out, p.y());
        }
        out += '"';
        CloseElement(out, "polygon", name);
      }
    } else {
      for (const bool top : {false, true}) {
        OpenElement(out, "ellipse", outline, top ? "top" : "bottom");
        out += " cx=\"";
        AppendNumber(out, outline.centre_x);
        out += "\" cy=\"";
        AppendNumber(out, top ? outline.top_y : outline.bottom_y);
        out += "\" rx=\"";
        AppendNumber(out, outline.radius_x);
        out += "\" ry=\"";
        AppendNumber(out, outline.radius_y);
        out += '"';
        CloseElement(out, "ellipse", name);
      }
    }
  }
  out += "</g>";
  out += kEnd;
  out += "</svg>";
  out += kEnd;
  return out;
}

}  // namespace vesk
