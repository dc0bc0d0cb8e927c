#!/usr/bin/env bash
# A /sys file reports the length of a memory page (4096) whatever its bytes: End, the
# go-to and -s land on the last byte it holds, as they do in a file cut short, never on
# a blank page past it; its title and size line keep the length it reports.
source "$(dirname "$0")/lib.sh"

file=""
for candidate in /sys/class/net/lo/uevent /sys/devices/system/cpu/online /sys/kernel/mm/transparent_hugepage/enabled; do
    if [ -r "$candidate" ] && [ "$(stat -c %s "$candidate")" = 4096 ]; then
        bytes=$(wc -c <"$candidate")
        if [ "$bytes" -gt 0 ] && [ "$bytes" -lt 320 ]; then file="$candidate"; break; fi
    fi
done
[ -n "$file" ] || { echo "skipped: no /sys file of a page's reported length here"; exit 0; }
last=$(printf '%X' $((bytes - 1)))
title() { e2e_wait_format '#{pane_title}' "qob: $file (4096 bytes) @ $1"; }

e2e_start "'$QOB' '$file'; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Size : 00001000-0000004096"
e2e_keys End
title "$last"
e2e_keys Home M-g
e2e_wait_for " Hex :"
e2e_keys F F F Enter
title "$last"
e2e_screen | grep -qF "000000-00000000" || fail "the go-to left the bytes' page"
e2e_keys End End
title "$last"
e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

e2e_start "'$QOB' -s 0xFFF '$file'; echo \"EXIT=\$?\"; exec sleep 600"
title "$last"
e2e_keys Escape
e2e_wait_for "EXIT=0"
exit 0
