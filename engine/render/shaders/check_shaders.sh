#!/bin/sh
# Checks every render shader against the GLSL ES 3.00 rules with glslangValidator: Mesa's desktop
# compiler accepts code (texture2D in "#version 300 es", for one) that phone drivers reject.
# Variants built with a define (the skinned lit program) are checked linked with their fragment
# shader. Exit status 1 and the validator's messages when any shader fails.
dir="$(dirname "$0")"
status=0
check() {
  if ! output=$(glslangValidator "$@" 2>&1); then
    echo "$output"
    status=1
  fi
}
for shader in "$dir"/*.vert "$dir"/*.frag; do
  check "$shader"
done
check -l -DSKINNED "$dir/lit.vert" "$dir/lit.frag"
exit $status
