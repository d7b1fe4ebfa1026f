#!/usr/bin/env bash
# Installs what is missing, builds, and runs paramtrans on each bundled example
# ("Copper" and "Paper"), each into a fresh output folder. For each layout and
# each of the two settings documents it prints how many keys the user
# parameters changed, then the changes against the loaded document.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

bash scripts/deps.sh
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"

# The documents' leaves, one "path<TAB>value" line each, in document order: the
# settings files are written one member or item a line, so no JSON tool is needed.
flatten() {
    awk '
        { line = $0; sub(/^[ \t]+/, "", line); sub(/,$/, "", line); key = "" }
        match(line, /^"([^"\\]|\\.)*": /) { key = substr(line, 2, RLENGTH - 4); line = substr(line, RLENGTH + 1) }
        key == "" && depth > 0 && array[depth] { key = index_[depth]++ }
        line == "{" || line == "[" {
            if (started++) { depth++; name[depth] = key; array[depth] = (line == "["); index_[depth] = 0 }
            next
        }
        line == "}" || line == "]" { if (depth > 0) depth--; next }
        {
            path = ""
            for (i = 1; i <= depth; i++) path = path name[i] "."
            print path key "\t" line
        }' "$1"
}

# "FILE: N keys changed", then each change: "~ key: loaded -> saved"; a key or
# a whole part that only the saved document has, "+ key: value" or
# "+ part: N keys"; one that only the loaded document has, with "-".
changes() {  # changes LOADED SAVED
    awk -F '\t' -v file="$(basename "$2")" '
        function keys(n) { return n (n == 1 ? " key" : " keys") }
        function prefixes(path, set,    n, part, i, q) {
            n = split(path, part, "."); q = ""
            for (i = 1; i <= n; i++) { q = (i > 1 ? q "." : "") part[i]; set[q] = 1 }
        }
        # The shortest part of the path that the other document lacks.
        function lacking(path, other,    n, part, i, q) {
            n = split(path, part, "."); q = ""
            for (i = 1; i <= n; i++) { q = (i > 1 ? q "." : "") part[i]; if (!(q in other)) return q }
            return path
        }
        NR == FNR { old[$1] = $2; olds[++no] = $1; prefixes($1, inOld); next }
        { new[$1] = $2; news[++nn] = $1; prefixes($1, inNew) }
        END {
            for (i = 1; i <= nn; i++) if (!(news[i] in old)) added[lacking(news[i], inOld)]++
            for (i = 1; i <= no; i++) if (!(olds[i] in new)) removed[lacking(olds[i], inNew)]++
            for (i = 1; i <= nn; i++) {
                p = news[i]
                if (p in old) { if (old[p] != new[p]) line[++n] = "  ~ " p ": " old[p] " -> " new[p]; continue }
                q = lacking(p, inOld); count++
                if (q == p) line[++n] = "  + " p ": " new[p]
                else if (!(q in shown)) { shown[q] = 1; line[++n] = "  + " q ": " keys(added[q]) }
            }
            for (i = 1; i <= no; i++) {
                p = olds[i]
                if (p in new) continue
                q = lacking(p, inNew); count++
                if (q == p) line[++n] = "  - " p ": " old[p]
                else if (!(q in shown)) { shown[q] = 1; line[++n] = "  - " q ": " keys(removed[q]) }
            }
            for (i = 1; i <= nn; i++) if ((news[i] in old) && old[news[i]] != new[news[i]]) count++
            printf "%s: %s changed\n", file, keys(count)
            for (i = 1; i <= n; i++) print line[i]
        }' <(flatten "$1") <(flatten "$2")
}

for layout in copper paper; do
    out="$root/build/example/$layout"
    rm -rf "$out"
    mkdir -p "$out/settings"
    echo
    echo "== examples/$layout.json"
    # The log goes to DebugMessage/Velmora.log under the current folder.
    (cd "$out" && "$root/build/default/tools/paramtrans" \
        "$root/examples/$layout.json" "$root/examples/settings" "$out/settings")
    for doc in PCBOnlineSettings.json PCBLearnSettings.json; do
        changes "$root/examples/settings/$doc" "$out/settings/$doc"
    done
    echo "Saved settings: build/example/$layout/settings; log: build/example/$layout/DebugMessage/Velmora.log"
done
