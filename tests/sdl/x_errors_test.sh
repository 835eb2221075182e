#!/bin/bash
# Runs x_errors_test (a GoogleTest program) on a private Xvfb.
#
# usage: x_errors_test.sh X_ERRORS_TEST [GTEST ARGS...]
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"
start_xvfb
"$@"
