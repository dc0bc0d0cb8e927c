#!/usr/bin/env bash
# Alt+B in the real binary on a temporary tree: the listing in its order, a folder that
# can't be read (the program runs without the capabilities that let root read any
# folder), a FIFO that can't be opened, and another file opened after the way-out
# question, with Esc there staying in the browser and N dropping the change; a listed
# file swapped for a FIFO or a device before Enter.
source "$(dirname "$0")/lib.sh"

tree="$E2E_DIR/tree"
mkdir -p "$tree/sub" "$tree/locked"
head -c 1000 /dev/zero >"$tree/data.bin"
printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!@' >"$tree/other.bin"
mkfifo "$tree/pipe"
chmod 000 "$tree/locked"
cp "$tree/data.bin" "$E2E_DIR/data.want"

# Root reads any folder; without these two capabilities it meets the mode like anyone.
drop=""
if setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search true 2>/dev/null; then
    drop="setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search"
fi
e2e_start "cd '$tree' && $drop '$QOB' data.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : DATA.BIN"
e2e_keys M-e 4 1
e2e_wait_for "000000-00000000 41 00 00"

e2e_keys M-b
e2e_wait_for "File Browser: $tree "
rows="$(e2e_screen | sed -n '4,9p' | sed 's/^[^║]*║ //; s/  .*//')"
[ "$rows" = "$(printf '..\nlocked\nsub\ndata.bin\nother.bin\npipe')" ] || fail "listing order: $rows"
e2e_screen | sed -n 7p | grep -q " 1000 ║" || fail "size of data.bin"

if [ -n "$drop" ]; then
    e2e_keys Home Down Enter
    e2e_wait_for "Can't read the folder locked: Permission denied."
    e2e_screen | grep -q "File Browser: $tree " || fail "left the folder it was in"
else
    echo "SKIP: no setpriv to drop root's capabilities; the unreadable folder is not tried"
fi

e2e_keys End Enter
e2e_wait_for "Can't open pipe: it is a FIFO (named pipe); qob opens files and disks only."

# The change is pending: Esc at the question stays in the browser, N drops it and opens.
e2e_keys o Enter
e2e_wait_for "Save Changes To File ?"
e2e_keys Escape
e2e_wait_for "(G)oto File Offset"
e2e_screen | grep -q "File Browser: $tree " || fail "Esc at the question left the browser"
e2e_keys Enter
e2e_wait_for "Save Changes To File ?"
e2e_keys n
e2e_wait_for "Size : 00000040-0000000064"
e2e_wait_for "OTHER.BIN"
e2e_wait_for "000000-00000000 41 42 43 44"
# The window title, where an 80x24 terminal shows the name and the size, follows too.
e2e_wait_format '#{pane_title}' "qob: $tree/other.bin (64 bytes) @ 0"
e2e_screen | grep -q "Byte Change" && fail "the change of the old file is still shown"
cmp -s "$tree/data.bin" "$E2E_DIR/data.want" || fail "N wrote the dropped change"

e2e_keys Escape
e2e_wait_for "EXIT=0"
e2e_stop

# A listed file that another program replaces, by a FIFO or by a link to /dev/zero,
# before Enter gets the refusal a FIFO or a device listed as one gets.
swap="$E2E_DIR/swap"
mkdir -p "$swap"
printf 'data' >"$swap/a.bin"
printf 'fifo' >"$swap/f.bin"
printf 'zero' >"$swap/z.bin"
e2e_start "cd '$swap' && '$QOB' a.bin; echo \"EXIT=\$?\"; exec sleep 600"
e2e_wait_for "Filename : A.BIN"
e2e_keys M-b
e2e_wait_for "File Browser: $swap "
rm "$swap/f.bin" "$swap/z.bin"
mkfifo "$swap/f.bin"
ln -s /dev/zero "$swap/z.bin"
e2e_keys f Enter
e2e_wait_for "Can't open f.bin: it is a FIFO (named pipe); qob opens files and disks only."
e2e_keys z Enter
e2e_wait_for "Can't open z.bin: it is a character device; qob opens files and disks only."
e2e_keys Escape
e2e_wait_for "(G)oto File Offset"
e2e_screen | grep -q "File Browser" && fail "Esc left the browser open"
e2e_keys Escape
e2e_wait_for "EXIT=0"
