#!/usr/bin/env bash
# Installs the game as a player would get it and checks the result:
#
#   scripts/install-test.sh staged BUILD_DIR    install into a staging folder (no privileges needed)
#   scripts/install-test.sh package BUILD_DIR   build the Debian package, install it with dpkg, remove it (root)
#
# staged: the files of the Linux layout, the desktop entry, AppStream data and
# manual page through their validators, the staged game started under Xvfb
# (menu with the shipped sets), an editor run that makes a set in the
# player's folder and the menu that then lists it, and a read-only data
# folder and a read-only or missing player's folder, which must give messages
# and no crash. package: the .deb installs, `quarz --version` and a start
# from /usr/bin work, and the package is removed again whatever happens.
set -euo pipefail

mode=${1:?usage: install-test.sh staged|package BUILD_DIR}
build=$(cd "${2:?usage: install-test.sh staged|package BUILD_DIR}" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarz-install-test.XXXXXX")
# The game runs as another user in some checks: let it into the scratch folder.
chmod 755 "$scratch"
shots=${QUARZ_INSTALL_SHOTS:-$scratch/shots}
mkdir -p "$shots"
# No run of the game may reach the real player's folder.
export XDG_DATA_HOME=$scratch/home

# The first line of the input. Unlike head it reads all of it, so the command
# before it never dies of a closed pipe (which pipefail would count as failed).
first_line() {
  awk 'NR == 1'
}

fail() {
  echo "install test failed: $*" >&2
  exit 1
}

xvfb=""
game=""
# Ends the game started last, if it still runs.
kill_game() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null || true
}
cleanup() {
  kill_game
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  # A read-only folder of the test must not stop its removal.
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

start_display() {
  for _ in $(seq 20); do
    display=:$((100 + RANDOM % 400))
    [[ -e /tmp/.X11-unix/X${display#:} || -e /tmp/.X${display#:}-lock ]] && continue
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=$display
    for _ in $(seq 50); do
      # Ours only if it still runs: another one may have taken the number.
      kill -0 "$xvfb" 2>/dev/null || break
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null || true
  done
  fail "no virtual display could be started"
}

# Runs a command as a user without any special rights when we are root, so
# that a read-only folder is read-only for the game too; as is otherwise. It
# takes the place of the shell that runs it, so the game keeps its process id.
as_player() {
  if [[ $(id -u) -eq 0 ]]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent "$@"
  else
    exec "$@"
  fi
}

# start_game LOG COMMAND...: starts the game in the background and waits for its window.
start_game() {
  local log=$1
  shift
  "$@" >"$log.out" 2>"$log.err" &
  game=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Quarz' 2>/dev/null | first_line || true)
    [[ -n "$window" ]] && break
    kill -0 "$game" 2>/dev/null || { cat "$log.err" >&2; fail "the game ended before its window appeared: $*"; }
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "no window appeared: $*"
  sleep 1
}

# Waits for the game to end by itself and checks its exit status.
wait_for_end() {
  for _ in $(seq 100); do
    if ! kill -0 "$game" 2>/dev/null; then
      local status=0
      wait "$game" || status=$?
      game=""
      ((status == 0)) || fail "the game ended with status $status"
      return 0
    fi
    sleep 0.1
  done
  import -window "$window" "$shots/did-not-end.png" 2>/dev/null || true
  kill_game
  fail "the game did not end (see $shots/did-not-end.png)"
}

# Types keys into the game as a keyboard would (XTEST): keys sent to a window
# directly carry no time, and the game's toolkit takes a second press of the
# same key for a repeat then.
keys() {
  xdotool windowfocus --sync "$window" || fail "the game's window went away"
  for key in "$@"; do
    kill -0 "$game" 2>/dev/null || fail "the game ended before the key $key"
    xdotool key "$key"
    sleep 0.3
  done
}

# The text of the menu's "Set ..." line (between the pillars, pixel rows 122
# to 129 of the window) as raw grey bytes.
menu_set_row() {
  import -window "$window" -crop 160x8+240+122 +repage gray:"$1"
}

# Shows the menu of the game started by COMMAND..., keeps a screenshot as
# SHOT.png and its set line as SHOT.row, and ends the game by Escape.
show_menu() {
  local shot=$1
  shift
  start_game "$shot" "$@"
  # A busy machine may take a while to draw the menu.
  for _ in $(seq 20); do
    menu_set_row "$shot.row"
    [[ $(tr -d '\000' <"$shot.row" | wc -c) -gt 20 ]] && break
    sleep 0.5
  done
  import -window "$window" "$shot.png"
  [[ $(tr -d '\000' <"$shot.row" | wc -c) -gt 20 ]] || fail "the menu shows no set (see $shot.png)"
  keys Escape
  wait_for_end
}

data_checksums() {
  (cd "$1" && find . -type f -print0 | sort -z | xargs -0 md5sum)
}

# check_layout FOLDER PREFIX: the files installed into FOLDER for PREFIX.
check_layout() {
  local prefix=$1 named=$2
  [[ -x "$prefix/bin/quarz" ]] || fail "no program $prefix/bin/quarz"
  [[ ! -e "$prefix/bin/pngprobe" ]] || fail "pngprobe is installed"
  for d in grafik/bmp sound level; do
    [[ -n "$(ls -A "$prefix/share/quarz/$d")" ]] || fail "share/quarz/$d is empty"
  done
  ls "$prefix/share/quarz/level/"*.lev >/dev/null || fail "no shipped level sets"
  for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quarz.png"
    [[ -f "$icon" ]] || fail "no icon $icon"
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "$icon is not ${size}x${size}"
  done
  desktop-file-validate "$prefix/share/applications/quarz.desktop" || fail "desktop-file-validate"
  grep -q '^Name\[de\]=' "$prefix/share/applications/quarz.desktop" || fail "no German name"
  grep -q '^Comment\[de\]=' "$prefix/share/applications/quarz.desktop" || fail "no German comment"
  grep -q '^Categories=Game;LogicGame;$' "$prefix/share/applications/quarz.desktop" || fail "categories"
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
  local warnings
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/quarz.6" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "man page warnings: $warnings"
  grep -q "$named/share/quarz" <<<"$(MANWIDTH=80 man -l "$prefix/share/man/man6/quarz.6" 2>/dev/null)" ||
    fail "the man page does not name the data folder"
}

check_version() {
  local version
  version=$(SDL_VIDEODRIVER=dummy "$1" --version) || fail "--version exit status $?"
  grep -q '^Quarz 3.02.081229, compiliert am ' <<<"$version" || fail "version text: $version"
}

staged() {
  local prefix=/usr/local
  local stage=$scratch/stage
  DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
  check_layout "$stage$prefix" "$prefix"
  # The metadata together with the desktop entry and icons it names.
  appstreamcli validate-tree --no-net "$stage$prefix" || fail "appstreamcli validate-tree"
  prefix=$stage$prefix
  echo "-- staged install: layout, desktop entry, AppStream data and man page pass"
  local quarz=$prefix/bin/quarz data=$prefix/share/quarz
  check_version "$quarz"

  start_display
  export SDL_AUDIODRIVER=dummy
  local before
  before=$(data_checksums "$data")

  # The menu with the shipped sets only. (A player's folder of its own: the
  # menu opens where the player's last game left it.)
  XDG_DATA_HOME=$scratch/home-shipped show_menu "$shots/staged-menu" "$quarz"
  # The editor makes a new set; its name sorts before every shipped set, so
  # the menu then opens with it.
  XDG_DATA_HOME=$scratch/home start_game "$shots/editor" "$quarz" -e 000-eigenes
  keys Return j Return
  import -window "$window" "$shots/editor.png"
  keys Escape Escape
  wait_for_end
  [[ $(stat -c %s "$scratch/home/quarz/level/000-eigenes.lev") -eq 2626 ]] ||
    fail "the editor made no set in the player's folder"
  XDG_DATA_HOME=$scratch/home show_menu "$shots/staged-menu-own-set" "$quarz"
  ! cmp -s "$shots/staged-menu.row" "$shots/staged-menu-own-set.row" ||
    fail "the menu does not list the player's set (see $shots/staged-menu-own-set.png)"
  echo "-- staged game: menu with the shipped sets; the editor's new set is in the player's folder and the menu"

  # Read-only data folder: an edited shipped set is saved as the player's copy.
  chmod -R a-w "$stage"
  local shipped
  shipped=$(basename "$(ls "$data/level/"*.lev | first_line)" .lev)
  mkdir -p "$scratch/home-ro-data"
  chmod 777 "$scratch/home-ro-data"
  XDG_DATA_HOME=$scratch/home-ro-data start_game "$shots/ro-data" as_player "$quarz" -e "$shipped"
  keys Return s Return Escape Escape
  wait_for_end
  [[ -f "$scratch/home-ro-data/quarz/level/$shipped.lev" ]] || fail "no copy of the saved shipped set"
  grep -q "als eigene Kopie in $scratch/home-ro-data/quarz/level/$shipped.lev" "$shots/ro-data.err" ||
    fail "the player is not told where the copy went"
  [[ "$(data_checksums "$data")" == "$before" ]] || fail "the data folder changed"

  # Read-only and impossible player's folders: a message, the menu, no crash.
  mkdir -p "$scratch/home-ro/quarz/level"
  chmod 555 "$scratch/home-ro/quarz/level"
  XDG_DATA_HOME=$scratch/home-ro show_menu "$shots/ro-home" as_player "$quarz"
  grep -q 'nicht beschreibbar' "$shots/ro-home.err" || fail "no message about the read-only player's folder"
  XDG_DATA_HOME=$scratch/home-ro start_game "$shots/ro-home-editor" as_player "$quarz" -e neu
  keys Return j Return
  # The editor says "Speicherfehler" and asks for a set again.
  import -window "$window" "$shots/ro-home-editor.png"
  keys Escape
  wait_for_end
  [[ ! -e "$scratch/home-ro/quarz/level/neu.lev" ]] || fail "a set appeared in the read-only player's folder"
  grep -q 'kann nicht angelegt werden' "$shots/ro-home-editor.err" || fail "no message when a set cannot be made"
  touch "$scratch/a-file"
  XDG_DATA_HOME=$scratch/a-file show_menu "$shots/no-home" as_player "$quarz"
  grep -q 'kein Ordner' "$shots/no-home.err" || fail "no message about the player's folder in the way"
  echo "-- read-only data folder and read-only or impossible player's folders: messages, no crash"

  # A read-only copy of the game run beside its folders, as from the build tree.
  cp -r "$build/run" "$scratch/run"
  rm -f "$scratch/run/pngprobe"
  chmod -R a-w "$scratch/run"
  mkdir -p "$scratch/home-ro-run"
  chmod 777 "$scratch/home-ro-run"
  XDG_DATA_HOME=$scratch/home-ro-run show_menu "$shots/ro-run" as_player "$scratch/run/quarz"
  grep -q 'schreibgeschuetzt' "$shots/ro-run.err" || fail "no message about the read-only level folder"
  echo "-- read-only game beside its folders: message, menu"

  # No data folder at all: a message, the game's own screen for no level
  # sets, and an end by a key. (Unless the configured prefix holds one.)
  if [[ -d /usr/local/share/quarz ]]; then
    echo "-- /usr/local/share/quarz exists: the check without a data folder is left out"
  else
    chmod -R u+w "$stage"
    mv "$data" "$data.weg"
    XDG_DATA_HOME=$scratch/home-empty start_game "$shots/no-data" "$quarz"
    import -window "$window" "$shots/no-data.png"
    keys Return
    wait_for_end
    grep -q 'Der Datenordner des Spiels fehlt' "$shots/no-data.err" || fail "no message about the missing data folder"
    echo "-- no data folder: message, no crash"
  fi
  echo "install test (staged) passed"
}

package() {
  [[ $(id -u) -eq 0 ]] || fail "installing the package needs root"
  if [[ "$(dpkg-query -W -f='${Status}' quarz 2>/dev/null || true)" == *"install ok installed"* ]]; then
    # Left by a run that was killed before it could clean up; anything else
    # of that name is not ours to remove.
    [[ "$(dpkg-query -W -f='${Maintainer}' quarz)" == "Quarz developers "* ]] ||
      fail "another package named quarz is installed"
    echo "removing the quarz package that an earlier run left"
    dpkg --purge quarz >/dev/null
  fi
  (cd "$build" && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls "$build"/quarz_*.deb | first_line)
  # Every library the program loads comes with a package the .deb depends on.
  local depends library file owner
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package depends on: $depends"
  for library in $(readelf -d "$build/run/quarz" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    file=$(ldconfig -p | awk -v l="$library" '$1 == l && !found { print $NF; found = 1 }')
    [[ -n "$file" ]] || fail "the library $library is not on this machine"
    owner=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | first_line | cut -d: -f1) ||
      owner=$(dpkg -S "$file" | first_line | cut -d: -f1)
    grep -qxF "$owner" <<<"$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')" ||
      fail "the package does not depend on $owner ($library)"
  done
  # Whatever fails from here on, the package goes again.
  trap 'dpkg --purge quarz >/dev/null 2>&1 || true; cleanup' EXIT
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg -i "$deb"; then
    apt-get install -f -y -qq || fail "the package's dependencies cannot be installed"
  fi
  [[ -x /usr/bin/quarz ]] || fail "no /usr/bin/quarz after installing the package"
  check_layout /usr /usr
  check_version /usr/bin/quarz
  start_display
  export SDL_AUDIODRIVER=dummy
  XDG_DATA_HOME=$scratch/home show_menu "$shots/package-menu" /usr/bin/quarz
  dpkg --purge quarz
  [[ ! -e /usr/bin/quarz && ! -e /usr/share/quarz ]] || fail "the package left files behind"
  echo "install test (package) passed"
}

case "$mode" in
  staged) staged ;;
  package) package ;;
  *) fail "unknown mode $mode" ;;
esac
