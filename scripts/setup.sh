# Sourced by ./run and ./test: installs the Debian packages that are missing, then configures and
# builds (incrementally) in build/: the targets named in build_targets when the caller sets it,
# else everything, tests included, whatever build/ was configured with before.
# The real-window checks need an X server of their own, a window manager, the X test extension and
# libfaketime (a wall clock shifted for the programs alone); the Wayland ones a compositor and the
# toolkit's Wayland platform; the screen reader's a D-Bus session, the accessibility bus and the
# readers' library; the sound checks a sound server.
packages=(build-essential cmake pkg-config qt6-base-dev libsdl2-dev libgtest-dev libgmock-dev
  libxcb1-dev libxcb-render0-dev libxcb-damage0-dev libbenchmark-dev fonts-liberation2 clang-format
  desktop-file-utils appstream groff-base lintian devscripts xvfb openbox libxcb-xtest0-dev faketime pulseaudio
  pulseaudio-utils weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
jobs=$(nproc 2>/dev/null || echo 2)
if [[ -n ${build_targets+x} ]]; then
  [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
  # Everything, tests included: a build/ configured without them (or with the runtime alone) is
  # configured again.
  configure=(-DBUILD_TESTING=ON -DFORM_RUNTIME_ONLY=OFF)
  [ -f build/CMakeCache.txt ] || configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  cmake -S . -B build "${configure[@]}" >/dev/null
fi
target_args=()
for t in "${build_targets[@]}"; do target_args+=(--target "$t"); done
cmake --build build -j "$jobs" "${target_args[@]}"
