# What ./play and ./check share. Sourced with $root set to the project's folder.

fail() {
  echo "tidemates: $*" >&2
  exit 1
}

# install_packages [EXTRA...]: installs what is missing of packages.txt and the extra packages.
install_packages() {
  command -v dpkg-query >/dev/null ||
    fail "this is not Debian: install the equivalents of scripts/packages.txt and run cmake --preset release"
  local missing=() package as_root=()
  for package in $(grep -v '^#' "$root/scripts/packages.txt") "$@"; do
    [[ $(dpkg-query -W -f '${Status}' "$package" 2>/dev/null) == *'install ok installed'* ]] || missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0

  echo "Installing ${missing[*]}"
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    fail "could not install the packages"
}

# build PRESET FOLDER [TARGET...]
build() {
  local preset=$1 folder=$root/$2
  shift 2
  [[ -f $folder/build.ninja ]] || cmake -S "$root" --preset "$preset" --log-level WARNING ||
    fail "could not configure the $preset build"
  ninja -C "$folder" "$@" || fail "the $preset build failed"
}
