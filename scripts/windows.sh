#!/usr/bin/env bash
# The Windows DLL: installs what is missing, cross-builds the `windows` preset
# with MinGW-w64 and runs its whole suite under Wine, then builds the
# `windows-release` preset, the files as they ship.
# PARAMTRANS_LINUX_TOOL names the Linux tool for the same-bytes test; without
# it the tool of an existing Linux build is used, or the default preset's is built.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest nlohmann-json3-dev locales

# The ANSI code page 936 of a Chinese station comes, under Wine, from the Unix
# locale zh_CN.GB2312.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.gb2312'; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  grep -qx 'zh_CN.GB2312 GB2312' /etc/locale.gen || echo 'zh_CN.GB2312 GB2312' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi

linux_tool="${PARAMTRANS_LINUX_TOOL:-}"
if [ -z "$linux_tool" ]; then
  for preset in ci default; do
    if [ -x "build/$preset/tools/paramtrans" ]; then linux_tool="$PWD/build/$preset/tools/paramtrans"; break; fi
  done
fi
if [ -z "$linux_tool" ]; then
  bash scripts/deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "${PARAMTRANS_JOBS:-$(nproc)}" --target paramtrans_tool
  linux_tool="$PWD/build/default/tools/paramtrans"
fi

jobs="${PARAMTRANS_JOBS:-$(nproc)}"
cmake --preset windows -DPARAMTRANS_LINUX_TOOL="$linux_tool"
cmake --build --preset windows -j "$jobs"

# The build's own Wine prefix, made once; a wineserver kept for the whole run,
# so each test process starts in a fraction of a second.
export WINEDEBUG=-all WINEPREFIX="$PWD/build/windows/wineprefix"
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true  # one left by an earlier run of this prefix
wineserver -p
trap 'wineserver -k || true' EXIT
# Wine's own services start with the first program of a session and keep the
# standard output they inherit: started here, not under ctest's test listing,
# which would wait for that output to close.
wine wineboot --init
ctest --preset windows -j "$jobs"

# The files as they ship: Release, no debug information, the same exports.
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release -j "$jobs"
bash tests/windows/check_exports.sh "$(command -v x86_64-w64-mingw32-objdump)" build/windows-release/bin/paramtrans.dll
