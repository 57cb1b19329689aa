#!/usr/bin/env bash
# Regenerates every model in data/models/ from the scripts in this folder (see README.md).
# Needs tools/art/setup.sh once. Deterministic: running it twice gives byte-identical files.
#   tools/art/build.sh            all models
#   tools/art/build.sh giant cars only these scripts (their files are replaced, others kept)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
raw="$root/build/art/raw"
out="$root/data/models"
scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then
  scripts=(giant people cars buildings props gate confetti)
fi

for tool in blender gltfpack; do
  command -v "$tool" >/dev/null || { echo "art: $tool missing; run tools/art/setup.sh" >&2; exit 2; }
done

mkdir -p "$raw" "$out"
for s in "${scripts[@]}"; do
  rm -rf "${raw:?}/$s"
  mkdir -p "$raw/$s"
  if ! blender -b --factory-startup -t 1 --python-exit-code 1 --python "$here/$s.py" -- "$raw/$s" \
      >"$raw/$s.log" 2>&1; then
    tail -n 40 "$raw/$s.log" >&2
    echo "art: $s.py failed (log: $raw/$s.log)" >&2
    exit 1
  fi
  for f in "$raw/$s"/*.glb; do
    name="$(basename "$f")"
    python3 "$here/post.py" "$f" "$raw/$s/named_$name"
    # Quantised attributes (KHR_mesh_quantization); named nodes and materials kept for binding.
    gltfpack -i "$raw/$s/named_$name" -o "$out/$name" -kn -km >/dev/null
    echo "art: data/models/$name"
  done
done
python3 "$here/check.py" "$out"
