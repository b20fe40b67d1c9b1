#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what clang-format (the root's .clang-format)
# makes of it, and names the files.
#   check-format.sh CLANG_FORMAT SOURCE_DIR
set -euo pipefail
clang_format=$1
cd "$2"
mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
"$clang_format" --dry-run --Werror "${files[@]}"
echo "${#files[@]} files follow clang-format"
