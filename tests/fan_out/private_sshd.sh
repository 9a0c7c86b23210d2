# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced: an ssh server of its own on 127.0.0.1, for the batch fanned out
# over ssh on this machine as if it were others.
#   start_private_sshd FOLDER   starts it and writes FOLDER/ssh_config with
#                               the hosts kvur-a and kvur-b (both this server)
#   stop_private_sshd           stops it
# It takes a free port above 20000, a throwaway host key and client key made
# in FOLDER, and a config file of its own (StrictModes off, as FOLDER is a
# temporary folder; no PAM, keys only, this user only). It fails, saying
# why, when sshd cannot run here; as another user than root it serves that
# user alone, as sshd does.

# free_port: a TCP port on 127.0.0.1 that nothing listens on now.
free_port() {
    python3 -c '
import random, socket
for port in random.sample(range(20000, 60000), 200):
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
        print(port)
        break'
}

start_private_sshd() {
    local folder=$1 sshd port user
    sshd=$(command -v sshd || echo /usr/sbin/sshd)
    [ -x "$sshd" ] || { echo "no sshd (Debian's openssh-server)"; return 1; }
    command -v ssh >/dev/null || { echo "no ssh (Debian's openssh-client)"; return 1; }
    user=$(id -un)
    port=$(free_port)
    [ -n "$port" ] || { echo "no free port on 127.0.0.1"; return 1; }
    ssh-keygen -q -t ed25519 -N '' -f "$folder/host_key"
    ssh-keygen -q -t ed25519 -N '' -f "$folder/client_key"
    cp "$folder/client_key.pub" "$folder/authorized_keys"
    chmod 600 "$folder/authorized_keys"
    cat >"$folder/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $port
HostKey $folder/host_key
AuthorizedKeysFile $folder/authorized_keys
PidFile $folder/sshd.pid
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PubkeyAuthentication yes
PermitRootLogin prohibit-password
AllowUsers $user
MaxStartups 64
MaxSessions 64
EOF
    # Run as root, sshd wants the folder of its privilege separation, which
    # the system's own service makes at its start; made here where missing,
    # and removed again at the end.
    if [ "$(id -u)" -eq 0 ] && [ ! -d /run/sshd ]; then
        mkdir -m 755 /run/sshd && private_sshd_made_privsep=1
    fi
    "$sshd" -D -e -f "$folder/sshd_config" 2>"$folder/sshd.log" &
    private_sshd_pid=$!

    cat >"$folder/ssh_config" <<EOF
Host kvur-a kvur-b
    HostName 127.0.0.1
    Port $port
    User $user
    IdentityFile $folder/client_key
    IdentitiesOnly yes
    UserKnownHostsFile $folder/known_hosts
    StrictHostKeyChecking accept-new
    BatchMode yes
    LogLevel ERROR
EOF
    for _ in $(seq 50); do
        ssh -F "$folder/ssh_config" kvur-a true 2>/dev/null && return 0
        kill -0 "$private_sshd_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "sshd did not take a login on 127.0.0.1:$port; the end of its log:"
    tail -n 4 "$folder/sshd.log"
    return 1
}

stop_private_sshd() {
    if [ -n "${private_sshd_pid:-}" ]; then
        kill "$private_sshd_pid" 2>/dev/null || true
        wait "$private_sshd_pid" 2>/dev/null || true
    fi
    [ -z "${private_sshd_made_privsep:-}" ] || rmdir /run/sshd 2>/dev/null || true
}
