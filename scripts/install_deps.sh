#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (root, or sudo).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config time \
  libgtest-dev libgmock-dev googletest \
  libxml2-dev \
  libglib2.0-dev \
  libwxgtk3.2-dev libx11-dev \
  libplplot-dev \
  xvfb xauth poppler-utils >/dev/null
