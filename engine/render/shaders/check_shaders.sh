#!/bin/sh
# Checks every render shader against the GLSL ES 3.00 rules with glslangValidator: Mesa's desktop
# compiler accepts code (texture2D in "#version 300 es", for one) that phone drivers reject.
# Exit status 1 and the validator's messages when any shader fails.
status=0
for shader in "$(dirname "$0")"/*.vert "$(dirname "$0")"/*.frag; do
  if ! output=$(glslangValidator "$shader" 2>&1); then
    echo "$output"
    status=1
  fi
done
exit $status
