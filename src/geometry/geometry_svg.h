#pragma once

// The mission's outlines as an SVG picture of the map, for viewing them in a browser or another
// drawing program beside the map's snapshot.

#include <cstdint>
#include <string>

namespace vesk {

struct MissionDocument;
class MissionGeometry;

// The SVG text: `width` × `height` pixels (the map's picture size), one element per outline, in
// POLY order: `<polygon data-line="L" data-part="bottom" points="x,y x,y …">` and its "top"
// twin for a prism, `<ellipse data-line="L" data-part="bottom" cx cy rx ry>` and its "top" twin
// for a cylinder, all coordinates whole map pixels, each with a <title> holding the POLY's name
// (decoded from code page 1251, escaped). L is the POLY statement's line in the file, from 1.
// Every line ends with CR LF.
std::string GeometrySvg(const MissionDocument& doc, const MissionGeometry& geometry, int64_t width,
                        int64_t height);

}  // namespace vesk
