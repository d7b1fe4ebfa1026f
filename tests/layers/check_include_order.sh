#!/usr/bin/env bash
# The layers include one way only: transform -> settings | userconfig ->
# common -> platform (a layer may include any layer below it, and itself);
# settings and userconfig never include each other. The public header
# "paramtrans/..." may be included anywhere.
set -euo pipefail
root="$1"

rank() {
  case "$1" in
    platform) echo 0 ;;
    common) echo 1 ;;
    settings | userconfig) echo 2 ;;
    transform) echo 3 ;;
    *) echo -1 ;;
  esac
}

status=0
for layer in platform common settings userconfig transform; do
  own=$(rank "$layer")
  while IFS= read -r hit; do
    file="${hit%%:*}"
    target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$hit")
    [ "$target" = "$layer" ] || [ "$target" = "paramtrans" ] && continue
    other=$(rank "$target")
    if [ "$other" -lt 0 ] || [ "$other" -ge "$own" ]; then
      echo "${file#"$root"/}: includes $target/, against the layer order"
      status=1
    fi
  done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$root/$layer" \
             --include='*.h' --include='*.cpp' || true)
done
[ "$status" -eq 0 ] && echo "include order: OK"
exit "$status"
