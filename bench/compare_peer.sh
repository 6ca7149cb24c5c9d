#!/usr/bin/env bash
# Measures, in one sitting and taking turns, the editor's headline figures against their floors and
# against a peer, a general tile-map editor (Debian's `tiled` package), on the 100k-tile benchmark
# mission:
#   - the map's picture: `veskvol-tool snapshot` against the peer's `tmxrasterizer` on an
#     equivalent map that this script writes (TMX: every TILE line an image object of the same
#     picture, place, size and mirror, in the mission's order), and against the writing floor
#     (dd of a file of the same size, 1 MiB blocks);
#   - the open in the window: the editor and the peer's window, each opening its map under Xvfb,
#     from the start of the program to its window shown and at rest (no processor time spent for
#     0.3 s; the rest is not counted), against the reading floor (the mission's lines and its
#     picture files read once, `cat`).
# Each figure runs in a process of its own, pinned with taskset to the cores given, three times
# (best of three, and the peak resident size of the best run), each after a `sync`. A table in Markdown is printed and
# kept in bench-results/<date>/compare_peer.md.
#
#   bash bench/compare_peer.sh [--cores "0,1 0-4"] [--runs 3] [--no-peer-window]
#
# Needs: a Release build (made here in build-rel, as scripts/bench.sh does), python3, Xvfb,
# xdotool and the peer (`apt-get install tiled`; this script does not install it).
set -euo pipefail
cd "$(dirname "$0")/.."

cores_list="0,1 0-4"
runs=3
peer_window=1
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores_list="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --no-peer-window) peer_window=0; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
for program in python3 Xvfb xdotool tmxrasterizer tiled; do
  command -v "$program" >/dev/null || { echo "missing: $program" >&2; exit 1; }
done

build=build-rel
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=ON \
  >/dev/null
cmake --build "$build" -j2 --target veskvol veskvol-tool VeskVolBmp >/dev/null
tool="$PWD/$build/veskvol-tool"
editor="$PWD/$build/veskvol"

data="$PWD/$build/bench-data/n100k"
if [ ! -f "$data/mission.vol" ]; then
  python3 ../shared/tools/genmission.py --tiles 100000 --pictures 1000 --map 20480 --seed 1 \
    --out "$data" >&2
fi
work="$data/peer"
mkdir -p "$work"

# The equivalent map for the peer.
python3 - "$data" "$work/map.tmx" <<'EOF'
import os, re, struct, sys
data, out = sys.argv[1], sys.argv[2]
game = os.path.join(data, "game")
files = {name.lower(): name for name in os.listdir(game)}
def size_of(name):
    with open(os.path.join(game, name), "rb") as f:
        head = f.read(26)
    width, height = struct.unpack("<ii", head[18:26])
    return width, abs(height)
tile = re.compile(rb'^\s*TILE\s+(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,[^"]*"([^"]*)"\s*,\s*"([^"]*)"')
pictures, objects = {}, []
with open(os.path.join(data, "mission.vol"), "rb") as f:
    for line in f:
        m = tile.match(line)
        if not m:
            continue
        x, y, w, h = (int(v) for v in m.groups()[:4])
        cell = m.group(5).decode("cp1251")
        base, _, kind = cell.partition(".")
        if kind.upper() not in ("BMP", "RLE"):
            continue
        name = files.get((base + ".BMP").lower())
        if name is None:
            continue
        if name not in pictures:
            pictures[name] = (len(pictures), size_of(name))
        pid, (pw, ph) = pictures[name]
        w = w or pw
        h = h or ph
        if w <= 0 or h <= 0:
            continue
        mirror = m.group(6).decode("cp1251")
        gid = pid + 1
        if mirror[:1] == "X":
            gid |= 0x80000000
        if mirror[1:2] == "Y":
            gid |= 0x40000000
        objects.append((gid, x, y + h, w, h))
right = max(o[1] + o[3] for o in objects)
bottom = max(o[2] for o in objects)
with open(out, "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    f.write(f'<map version="1.8" orientation="orthogonal" renderorder="right-down" '
            f'width="{(right + 31) // 32}" height="{(bottom + 31) // 32}" tilewidth="32" '
            f'tileheight="32" infinite="0" nextlayerid="2" nextobjectid="{len(objects) + 1}">\n')
    tw = max(s[0] for _, s in pictures.values())
    th = max(s[1] for _, s in pictures.values())
    f.write(f' <tileset firstgid="1" name="pictures" tilewidth="{tw}" tileheight="{th}" '
            f'tilecount="{len(pictures)}" columns="0">\n  <grid orientation="orthogonal" width="1" height="1"/>\n')
    for name, (pid, (pw, ph)) in sorted(pictures.items(), key=lambda p: p[1][0]):
        f.write(f'  <tile id="{pid}"><image width="{pw}" height="{ph}" source="../game/{name}"/></tile>\n')
    f.write(' </tileset>\n <objectgroup id="1" name="tiles">\n')
    for i, (gid, x, y, w, h) in enumerate(objects, 1):
        f.write(f'  <object id="{i}" gid="{gid}" x="{x}" y="{y}" width="{w}" height="{h}"/>\n')
    f.write(' </objectgroup>\n</map>\n')
print(f"peer map: {len(objects)} objects, {len(pictures)} pictures, {right} x {bottom}", file=sys.stderr)
EOF

# One timed run: prints "<seconds> <peak KB>".
timed() {
  local cores="$1"; shift
  # The dirty pages of the runs before are written back first: past the system's limit a writer
  # is made to wait for the disk, which would count for whichever run comes next.
  sync
  QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%e %M" -o "$work/time.txt" taskset -c "$cores" "$@" \
    >/dev/null 2>&1 || true
  tail -n 1 "$work/time.txt"
}

# A window program started under Xvfb: prints "<seconds to shown and at rest> <peak KB>".
# A display of its own: the first number no other X server holds.
number=90
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
display=":$number"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start on $display" >&2; exit 1; }
windowed() {
  local cores="$1" title="$2"; shift 2
  local start now pid ticks last_ticks=-1 rest_since="" shown=""
  start=$(date +%s.%N)
  DISPLAY="$display" QT_QPA_PLATFORM=xcb taskset -c "$cores" "$@" >"$work/window.log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s.%N)
    if [ -z "$shown" ] && DISPLAY="$display" xdotool search --onlyvisible --name "$title" \
        >/dev/null 2>&1; then
      shown=$now
    fi
    ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    if [ -n "$shown" ]; then
      if [ "$ticks" = "$last_ticks" ]; then
        [ -n "$rest_since" ] || rest_since=$now
        if (($(echo "$now - $rest_since >= 0.3" | bc))); then break; fi
      else
        rest_since=""
      fi
    fi
    last_ticks=$ticks
    if (($(echo "$now - $start > 120" | bc))); then rest_since=$now; break; fi
    sleep 0.02
  done
  local peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(echo "${rest_since:-$now} - $start" | bc) $peak"
}

snapshot_bytes=$(python3 -c "w=20480; print(54 + (w * 3 + 3) // 4 * 4 * 20480)")
floor_mib=$(((snapshot_bytes + 1048575) / 1048576))

declare -A best peak
record() {  # name cores "seconds KB"
  local key="$1|$2" seconds kb
  read -r seconds kb <<<"$3"
  [[ "$seconds" =~ ^[0-9.]+$ ]] || return 0
  if [ -z "${best[$key]:-}" ] || (($(echo "$seconds < ${best[$key]}" | bc))); then
    best[$key]=$seconds
    peak[$key]=$kb
  fi
}

for cores in $cores_list; do
  for ((run = 1; run <= runs; run++)); do
    echo "== cores $cores, run $run" >&2
    rm -f "$work/ours.bmp" "$work/floor.bmp" "$work/peer.bmp"
    # The snapshot and its floor back to back, in turns, the file of each gone before the next.
    record snapshot "$cores" "$(timed "$cores" "$tool" snapshot --game "$data/game" \
      "$data/mission.vol" "$work/ours.bmp")"
    rm -f "$work/ours.bmp"
    record floor_write "$cores" "$(timed "$cores" dd if=/dev/zero of="$work/floor.bmp" bs=1M \
      count="$floor_mib" status=none)"
    rm -f "$work/floor.bmp"
    record peer_raster "$cores" "$(timed "$cores" tmxrasterizer "$work/map.tmx" "$work/peer.bmp")"
    rm -f "$work/peer.bmp"
    record floor_read "$cores" "$(timed "$cores" sh -c "cat '$data/mission.vol' '$data'/game/* >/dev/null")"
    record open "$cores" "$(windowed "$cores" "mission" "$editor" --game "$data/game" \
      "$data/mission.vol")"
    if [ "$peer_window" -eq 1 ]; then
      record peer_open "$cores" "$(windowed "$cores" "map" tiled "$work/map.tmx")"
    fi
  done
done

out="bench-results/$(date -u +%Y-%m-%d)"
mkdir -p "$out"
{
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC') on $(hostname), commit $(git rev-parse --short HEAD), $(nproc) cores" \
    "($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), load before" \
    "$(cut -d' ' -f1-3 /proc/loadavg); best of $runs, pinned with taskset."
  echo
  printf '| 100k tiles |'
  for cores in $cores_list; do printf ' cores %s |' "$cores"; done
  echo
  printf '|---|'
  for cores in $cores_list; do printf -- '---|'; done
  echo
  row() {  # label name
    printf '| %s |' "$1"
    for cores in $cores_list; do
      local key="$2|$cores"
      if [ -n "${best[$key]:-}" ] && [ -n "${peak[$key]:-}" ]; then
        printf ' %.3f s, %s MB |' "${best[$key]}" "$(( ${peak[$key]} / 1024 ))"
      else
        printf ' – |'
      fi
    done
    echo
  }
  row "Snapshot: veskvol-tool snapshot" snapshot
  row "Writing floor: dd of the same size" floor_write
  row "Peer: tmxrasterizer of the equivalent map" peer_raster
  row "Open in the window, shown and at rest" open
  row "Reading floor: the mission and its pictures (cat)" floor_read
  row "Peer: its window opening the equivalent map" peer_open
  printf '| Snapshot ÷ writing floor / ÷ peer |'
  for cores in $cores_list; do
    printf ' %.2f / %.3f |' "$(echo "scale=4; ${best[snapshot|$cores]} / ${best[floor_write|$cores]}" | bc)" \
      "$(echo "scale=4; ${best[snapshot|$cores]} / ${best[peer_raster|$cores]}" | bc)"
  done
  echo
  if [ "$peer_window" -eq 1 ]; then
    printf '| Open ÷ peer |'
    for cores in $cores_list; do
      printf ' %.3f |' "$(echo "scale=4; ${best[open|$cores]} / ${best[peer_open|$cores]}" | bc)"
    done
    echo
  fi
} | tee "$out/compare_peer.md"
