#!/bin/bash
# Builds the two .deb packages of a built tree, unpacks them into a scratch root and checks what
# they carry: metadata and dependencies, the files, the desktop entry, the AppStream data, the
# systemd unit, and that the installed client answers --version.
#   test_package.sh BUILD_DIR
# With HALCYTE_PACKAGE_TEST_INSTALL=1 (as root, on a throwaway machine) it also installs both
# packages with dpkg, and purges them again, checking that nothing is left behind.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
scratch=$(mktemp -d /tmp/halcyte-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check_file() { [[ -f "$root/$1" ]] || fail "missing $1"; }

# Packages go to a folder of their own, so parallel runs of other tests never see half a file.
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  exit 1
}
client=$(ls "$scratch"/out/halcyte_"$version"-*.deb)
server=$(ls "$scratch"/out/halcyte-server_"$version"-*.deb)
echo "packages: $(basename "$client") $(basename "$server")"

# ---- control fields ------------------------------------------------------------------------------
field() { dpkg-deb -f "$1" "$2"; }
[[ $(field "$client" Package) == halcyte ]] || fail "client package name"
[[ $(field "$server" Package) == halcyte-server ]] || fail "server package name"
client_depends=$(field "$client" Depends)
for dep in libqt6quick6 libqt6keychain1 libqt6charts6 qml6-module-qtquick-controls \
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml-workerscript \
  qml6-module-qt5compat-graphicaleffects qml6-module-qtcharts qml6-module-qtquick-layouts \
  libsecret-1-0 qt6-translations-l10n; do
  [[ "$client_depends" == *"$dep"* ]] || fail "client does not depend on $dep"
done
server_depends=$(field "$server" Depends)
for dep in libsqlite3-0 libsodium23 libqrencode4 libqt6gui6 libcpp-httplib; do
  [[ "$server_depends" == *"$dep"* ]] || fail "server does not depend on $dep"
done
[[ "$server_depends" != *qml6-module* ]] || fail "server depends on QML modules"
[[ $(dpkg-deb -I "$server" conffiles 2>/dev/null) == "/etc/halcyte-server/halcyte-server.env" ]] ||
  fail "the settings file is not a conffile"

# ---- files ---------------------------------------------------------------------------------------
root="$scratch/root"
dpkg-deb -x "$client" "$root"
dpkg-deb -x "$server" "$root"
check_file usr/bin/halcyte
check_file usr/bin/halcyte-server
check_file usr/share/applications/halcyte.desktop
check_file usr/share/metainfo/example.halcyte.Halcyte.metainfo.xml
check_file usr/share/icons/hicolor/scalable/apps/halcyte.svg
for size in 16 22 24 32 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/halcyte.png"
  if [[ ! -f "$png" ]]; then
    fail "missing ${size}x${size} icon"
  elif [[ $(file -b "$png") != *"$size x $size"* ]]; then
    fail "${size}x${size} icon is $(file -b "$png")"
  fi
done
check_file usr/share/doc/halcyte/copyright
check_file usr/share/doc/halcyte-server/copyright
check_file lib/systemd/system/halcyte-server.service
check_file etc/halcyte-server/halcyte-server.env
[[ $(find "$root/usr/share/halcyte-server/fonts" -name '*.woff' | wc -l) -gt 0 ]] ||
  fail "no card fonts for the service"
# Nothing but the client and the service: no test programs, no libraries, no headers.
unexpected=$(cd "$root" && find . -type f | grep -Ev '^\./(usr/bin/halcyte(-server)?|usr/share/(applications|metainfo|icons|doc|halcyte-server)/.*|lib/systemd/system/halcyte-server\.service|etc/halcyte-server/halcyte-server\.env)$' || true)
[[ -z "$unexpected" ]] || fail "unexpected files: $unexpected"

# The settings file will hold the demo password: root only, in the package itself.
env_mode=$(dpkg-deb -c "$server" | awk '$6 == "./etc/halcyte-server/halcyte-server.env" { print $1 }')
[[ "$env_mode" == "-rw-------" ]] || fail "settings file mode is $env_mode"
grep -Eq '^HALCYTE_DEMO_PASSWORD=$' "$root/etc/halcyte-server/halcyte-server.env" ||
  fail "the settings file carries a password"

# ---- the unit: installed, not enabled, its own user, its data under /var/lib -------------------
unit="$root/lib/systemd/system/halcyte-server.service"
for line in 'DynamicUser=yes' 'StateDirectory=halcyte-server' \
  'EnvironmentFile=/etc/halcyte-server/halcyte-server.env' 'WantedBy=multi-user.target'; do
  grep -qx "$line" "$unit" || fail "unit lacks $line"
done
grep -q -- '--data /var/lib/halcyte-server' "$unit" || fail "unit keeps its data elsewhere"
if dpkg-deb --ctrl-tarfile "$server" | tar -xO ./postinst | grep -Eq 'systemctl (enable|start)'; then
  fail "postinst enables or starts the service"
fi
[[ ! -e "$root/etc/systemd/system/multi-user.target.wants/halcyte-server.service" ]] ||
  fail "the package enables the unit"
if command -v systemd-analyze >/dev/null; then
  # The unit's paths point into the scratch root for the check.
  sed "s|/usr/bin/halcyte-server|$root/usr/bin/halcyte-server|" "$unit" >"$scratch/halcyte-server.service"
  out=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no "$scratch/halcyte-server.service" 2>&1 |
    grep -v -e 'EnvironmentFile' -e 'No such file' -e 'multi-user.target' -e '^$' || true)
  [[ -z "$out" ]] || fail "systemd-analyze: $out"
fi

# ---- desktop entry and AppStream -----------------------------------------------------------------
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/halcyte.desktop" || fail "desktop entry"
fi
grep -qx 'Exec=halcyte' "$root/usr/share/applications/halcyte.desktop" || fail "desktop Exec"
grep -qx 'Icon=halcyte' "$root/usr/share/applications/halcyte.desktop" || fail "desktop Icon"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/example.halcyte.Halcyte.metainfo.xml" ||
    fail "AppStream metainfo"
fi
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/example.halcyte.Halcyte.metainfo.xml" ||
  fail "metainfo release is not $version"

# ---- the programs run from the unpacked tree -----------------------------------------------------
mkdir -m 700 "$scratch/runtime"
printed=$(XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen "$root/usr/bin/halcyte" --version 2>/dev/null) || fail "halcyte --version failed"
[[ "$printed" == "halcyte $version" ]] || fail "halcyte --version printed '$printed'"
echo "halcyte --version: $printed"
"$root/usr/bin/halcyte-server" --help | grep -q -- '--listen' || fail "halcyte-server --help"

# ---- optional: a real install and purge ----------------------------------------------------------
if [[ "${HALCYTE_PACKAGE_TEST_INSTALL:-0}" == 1 ]]; then
  for p in halcyte halcyte-server; do
    ! dpkg-query -W "$p" >/dev/null 2>&1 || { fail "$p is already installed; not touching it"; }
  done
  if ((failures == 0)); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$client" "$server" \
      >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; fail "apt-get install"; }
    [[ "$(XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen /usr/bin/halcyte --version 2>/dev/null)" == "halcyte $version" ]] || fail "installed --version"
    [[ -d /etc/halcyte-server/tls ]] || fail "postinst made no tls folder"
    if [[ -d /run/systemd/system ]] && systemctl is-enabled --quiet halcyte-server 2>/dev/null; then
      fail "the service was enabled by the install"
    fi
    dpkg --purge halcyte halcyte-server >"$scratch/purge.log" 2>&1 || fail "dpkg --purge"
    for left in /usr/bin/halcyte /usr/bin/halcyte-server /etc/halcyte-server \
      /lib/systemd/system/halcyte-server.service /usr/share/halcyte-server; do
      [[ ! -e "$left" ]] || fail "$left is left after purge"
    done
  fi
fi

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
