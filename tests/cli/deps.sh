#!/usr/bin/env bash
# scripts/deps.sh (which scripts/run.sh calls first) when packages are
# missing: the superuser installs them, another user through sudo; without
# sudo, or when sudo refuses, it prints the apt-get line to give an
# administrator and ends with status 69. Run against stand-ins for
# dpkg-query, id, sudo and apt-get, on a PATH that holds nothing else.
# Usage: deps.sh <kosmora-binary> <source-dir>
set -u
src="${2:?usage: deps.sh <kosmora-binary> <source-dir>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
complain() { echo "FAIL $*" >&2; fail=1; }

# The stand-ins: dpkg-query reports the packages of $MISSING as not
# installed; apt-get and sudo log their calls to $work/log.
bin="$work/bin"
mkdir -p "$bin"
for tool in grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
cat >"$bin/dpkg-query" <<'END'
#!/bin/bash
for p in $MISSING; do [ "$p" = "$3" ] && { echo -n "unknown ok not-installed"; exit 0; }; done
echo -n "install ok installed"
END
cat >"$bin/id" <<'END'
#!/bin/bash
echo "$FAKE_UID"
END
cat >"$bin/apt-get" <<'END'
#!/bin/bash
echo "apt-get $*" >>"$LOG"
END
cat >"$work/sudo-works" <<'END'
#!/bin/bash
echo "sudo" >>"$LOG"
exec "$@"
END
cat >"$work/sudo-refuses" <<'END'
#!/bin/bash
echo "sudo refused" >>"$LOG"
echo "sudo: a password is required" >&2
exit 1
END
chmod +x "$bin"/* "$work"/sudo-*

missing_line="  apt-get install --no-install-recommends cmake libsdl2-dev"
#   name            uid   sudo      missing               status  apt-get install run
cases=(
  "root             0     -         cmake,libsdl2-dev     0       yes"
  "user-with-sudo   1000  works     cmake,libsdl2-dev     0       yes"
  "user-no-sudo     1000  -         cmake,libsdl2-dev     69      no"
  "sudo-refuses     1000  refuses   cmake,libsdl2-dev     69      no"
  "nothing-missing  1000  -         -                     0       no"
)
for row in "${cases[@]}"; do
  read -r name uid sudo missing want_status want_install <<<"$row"
  rm -f "$bin/sudo" "$work/log"
  touch "$work/log"
  [ "$sudo" = - ] || ln -s "$work/sudo-$sudo" "$bin/sudo"
  [ "$missing" = - ] && missing=""
  status=0
  env -i PATH="$bin" FAKE_UID="$uid" MISSING="${missing//,/ }" LOG="$work/log" \
    /bin/bash "$src/scripts/deps.sh" run >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$want_status" ] || complain "$name: status $status, want $want_status: $(cat "$work/err")"
  installs="$(grep -c "^apt-get install .* cmake libsdl2-dev$" "$work/log")"
  if [ "$want_install" = yes ]; then
    [ "$installs" -eq 1 ] || complain "$name: apt-get install not run: $(cat "$work/log")"
  else
    [ "$installs" -eq 0 ] || complain "$name: apt-get install run: $(cat "$work/log")"
  fi
  if [ "$want_status" -eq 69 ]; then
    grep -qxF -- "$missing_line" "$work/err" || complain "$name: no apt-get line: $(cat "$work/err")"
  else
    grep -qF -- "administrator" "$work/err" && complain "$name: asks for an administrator"
  fi
done

[ "$fail" -eq 0 ] && echo "deps: ok"
exit "$fail"
