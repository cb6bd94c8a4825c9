#!/usr/bin/python3
"""Drives the client through the accessibility tree (AT-SPI), as a screen reader user would.

Starts its own D-Bus session with an unlocked keyring and an AT-SPI bus, a virtual display, the
stand-in service over HTTPS with a demo account, and the client. Then it signs in and does one
action on each tab, finding each control through the tree and pressing it with the pointer where
it is drawn once it is shown, enabled, inside the window and on top; and checks on every screen it reaches that
each control a person can use has a name (an icon glyph is not a name), that dialogs and sheets
are announced as dialogs with a name, and that Escape closes them.

    test_atspi.py BIN_DIR      (BIN_DIR holds halcyte and halcyte-server)
"""
import os
import re
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BIN_DIR = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
if not BIN_DIR:
    sys.exit("usage: test_atspi.py BIN_DIR")


def start_session():
    """Re-runs this script inside a private D-Bus session with a scratch home."""
    scratch = tempfile.mkdtemp(prefix="halcyte-atspi.")
    env = dict(os.environ)
    for sub in ("home", "config", "data", "cache", "runtime"):
        os.makedirs(os.path.join(scratch, sub), mode=0o700)
    env.update(HOME=f"{scratch}/home", XDG_CONFIG_HOME=f"{scratch}/config",
               XDG_DATA_HOME=f"{scratch}/data", XDG_CACHE_HOME=f"{scratch}/cache",
               XDG_RUNTIME_DIR=f"{scratch}/runtime", HALCYTE_ATSPI_SCRATCH=scratch,
               NO_AT_BRIDGE="0", GTK_A11Y="atspi")
    for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    try:
        return subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if "HALCYTE_ATSPI_SCRATCH" not in os.environ:
    sys.exit(start_session())

SCRATCH = os.environ["HALCYTE_ATSPI_SCRATCH"]
children = []


def spawn(args, **kwargs):
    proc = subprocess.Popen(args, **kwargs)
    children.append(proc)
    return proc


def stop_children():
    for proc in reversed(children):
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def start_display():
    read_fd, write_fd = os.pipe()
    spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1000x24", "-nolisten", "tcp"],
          pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    os.environ["DISPLAY"] = f":{number}"


def start_keyring():
    subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"],
                   input=b"halcyte-atspi", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)


def start_service():
    tls = os.path.join(SCRATCH, "tls")
    os.makedirs(tls)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                    "-keyout", f"{tls}/key.pem", "-out", f"{tls}/cert.pem", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    user, password = "demo", "p" + secrets.token_hex(8)
    env = dict(os.environ, HALCYTE_DEMO_USER=user, HALCYTE_DEMO_PASSWORD=password)
    server = spawn([f"{BIN_DIR}/halcyte-server", "--listen", "127.0.0.1:0", "--data",
                    f"{SCRATCH}/server", "--tls-cert", f"{tls}/cert.pem", "--tls-key",
                    f"{tls}/key.pem", "--seed-demo", "--quiet"],
                   env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.search(r"listening on (https://\S+)", line)
    if not match:
        raise RuntimeError(f"the stand-in service did not start: {line!r}")
    return match.group(1), f"{tls}/cert.pem", user, password


def start_client(base_url, ca_file):
    env = dict(os.environ, HALCYTE_BASE_URL=base_url, HALCYTE_CA_FILE=ca_file,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    env.pop("QT_QUICK_CONTROLS_STYLE", None)
    log = open(os.path.join(SCRATCH, "client.log"), "w")
    return spawn([f"{BIN_DIR}/halcyte"], env=env, stdout=log, stderr=subprocess.STDOUT)


start_display()
start_keyring()
# The AT-SPI bus starts on first request; the client and pyatspi both find it over the session bus.
import pyatspi  # noqa: E402  (only after the session bus exists)

actions = 0
problems = []


def wait_for(what, find, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)  # between two looks: the tree sends no event this script listens to
    raise AssertionError(f"timed out waiting for {what}")


def children_of(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for child in children_of(node):
        yield from walk(child, depth + 1)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(root, role, name=None, only_showing=True):
    for node in walk(root):
        try:
            if node.getRole() != role:
                continue
            if name is not None and node.name != name:
                continue
        except Exception:
            continue
        if not only_showing or showing(node):
            return node
    return None


def app_root():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children_of(desktop):
        try:
            if app is not None and app.name == "halcyte":
                return app
        except Exception:
            pass
    return None


def window_extents():
    """The client window's rectangle on the screen (x, y, width, height)."""
    out = subprocess.run(["xdotool", "search", "--name", "^HALCYTE$", "getwindowgeometry",
                          "--shell"], capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def is_within(node, other):
    """True when `node` is `other` or lies below it in the tree."""
    while node is not None:
        if node == other:
            return True
        try:
            node = node.parent
        except Exception:
            return False
    return False


def reach(node):
    """Where a person would press `node`, after checking that they could: it shows, takes input,
    lies wholly inside the window and nothing else is on top of it at that point."""
    what = f"'{node.name}' ({node.getRoleName()})"
    state = node.getState()
    if not state.contains(pyatspi.STATE_SHOWING):
        raise AssertionError(f"{what} is not showing")
    if not state.contains(pyatspi.STATE_SENSITIVE):
        raise AssertionError(f"{what} is not enabled")
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    wx, wy, ww, wh = window_extents()
    if box.width <= 0 or box.height <= 0 or box.x < wx or box.y < wy \
            or box.x + box.width > wx + ww or box.y + box.height > wy + wh:
        raise AssertionError(f"{what} at {box.x},{box.y} {box.width}x{box.height} lies outside "
                             f"the window {wx},{wy} {ww}x{wh}")
    cx, cy = box.x + box.width // 2, box.y + box.height // 2
    top = root_component_at(cx, cy)
    if top is not None and not is_within(top, node) and not is_within(node, top):
        raise AssertionError(f"{what} is covered by '{top.name}' ({top.getRoleName()})")
    return cx, cy


def root_component_at(x, y):
    """The deepest accessible under the screen point, as the toolkit reports it."""
    node = app_root()
    found = None
    while node is not None:
        try:
            child = node.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        except Exception:
            break
        if child is None or child == node:
            break
        found = node = child
    return found


def click_at(x, y):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


def press(node):
    """Presses a control with the pointer where it is drawn, as a person does; never through its
    accessible action, which works as well on a control that is covered or outside the window."""
    global actions
    click_at(*reach(node))
    actions += 1


def key(name):
    global actions
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
    actions += 1


def type_into(node, text):
    """Clicks the field and types key by key."""
    global actions
    click_at(*reach(node))
    wait_for(f"focus in '{node.name}'", lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 5)
    subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)
    actions += 1


# A control a person uses; an icon glyph from the private-use area is no name.
USED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
              pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_PAGE_TAB,
              pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER,
              pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM,
              pyatspi.ROLE_DIALOG}
ICON_GLYPH = re.compile(r"^[\ue000-\uf8ff\s]*$")


def audit(root, where):
    """Every showing control has a real name."""
    seen = 0
    for node in walk(root):
        try:
            role = node.getRole()
            if role not in USED_ROLES or not showing(node):
                continue
            name = node.name or ""
        except Exception:
            continue
        if role == pyatspi.ROLE_TEXT and not node.getState().contains(pyatspi.STATE_EDITABLE):
            continue
        seen += 1
        if ICON_GLYPH.match(name):
            problems.append(f"{where}: a {node.getRoleName()} without a name ({name!r})")
    return seen


def dialog_named(root, name):
    return lambda: find(root, pyatspi.ROLE_DIALOG, name)


def open_and_close(root, where, button_name, dialog_name, close_with=None):
    """Opens a dialog or sheet from a button, audits it, and closes it by Escape or a button."""
    control = wait_for(f"'{button_name}' on {where}",
                       lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, button_name), 20)
    press(control)
    dialog = wait_for(f"the dialog '{dialog_name}'", dialog_named(root, dialog_name), 10)
    time.sleep(0.4)  # let the sheet finish rising before reading it
    audit(dialog, f"{where} / {dialog_name}")
    if close_with:
        press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, close_with))
    else:
        key("Escape")
    wait_for(f"'{dialog_name}' to close", lambda: not find(root, pyatspi.ROLE_DIALOG, dialog_name), 10)
    # The dialog leaves the tree as it starts to go; until its exit has played, its dimmed
    # backdrop still takes the pointer (and has no node of its own that reach() could see).
    time.sleep(0.6)


def main():
    base_url, ca_file, user, password = start_service()
    client = start_client(base_url, ca_file)
    root = wait_for("the client in the accessibility tree", app_root, 40)
    # No window manager runs on the virtual display: give the window the X keyboard focus.
    subprocess.run(["xdotool", "search", "--sync", "--name", "^HALCYTE$", "windowfocus", "--sync"],
                   check=True, timeout=30, stdout=subprocess.DEVNULL)

    # ---- sign in -------------------------------------------------------------------------------
    user_field = wait_for("the user name field",
                          lambda: find(root, pyatspi.ROLE_TEXT, "اسم المستخدم"), 30)
    password_field = wait_for("the password field, by its own name",
                              lambda: find(root, pyatspi.ROLE_PASSWORD_TEXT, "كلمة المرور"), 5)
    if find(root, pyatspi.ROLE_PUSH_BUTTON, "إظهار كلمة المرور") is None:
        problems.append("the show-password button is not a button named for what it does")
    audit(root, "login")
    # Signing in with nothing typed is refused by a notice, which a screen reader hears as an alert.
    press(find(root, pyatspi.ROLE_PUSH_BUTTON, "دخول"))
    alert = wait_for("the refusal as an alert", lambda: find(root, pyatspi.ROLE_ALERT), 10)
    if alert.name != "الرجاء إدخال اسم المستخدم وكلمة المرور":
        problems.append(f"the alert says {alert.name!r}")
    wait_for("the alert to go", lambda: not find(root, pyatspi.ROLE_ALERT), 10)
    type_into(user_field, user)
    type_into(password_field, password)
    typed = user_field.queryText().getText(0, -1)
    if typed != user:
        raise AssertionError(f"the user name field holds {typed!r} after typing {user!r}")
    # A screen reader reads the password field as the screen shows it: bullets, one per character.
    shown = password_field.queryText().getText(0, -1)
    if password in shown:
        raise AssertionError("the password field reads as the typed password through AT-SPI")
    if shown != "\u2022" * len(password):
        raise AssertionError(f"the password field reads as {shown!r} through AT-SPI")
    press(find(root, pyatspi.ROLE_PUSH_BUTTON, "دخول"))

    tab_list = wait_for("the tab bar", lambda: find(root, pyatspi.ROLE_PAGE_TAB_LIST, "التنقل"), 30)
    tab_names = ["لوحة التحكم", "الكروت", "الخدمات", "الأجهزة البعيدة", "الملف الشخصي"]
    tabs = [find(tab_list, pyatspi.ROLE_PAGE_TAB, n) for n in tab_names]
    missing = [n for n, t in zip(tab_names, tabs) if t is None]
    if missing:
        raise AssertionError(f"tab bar items without their names: {missing}")
    if not tabs[0].getState().contains(pyatspi.STATE_SELECTED):
        problems.append("the dashboard's tab item is not marked selected after sign-in")

    def go_to(index):
        press(tabs[index])
        wait_for(f"tab {tab_names[index]} selected",
                 lambda: tabs[index].getState().contains(pyatspi.STATE_SELECTED), 5)
        time.sleep(0.5)  # the page slides in; the tree does not say when it has come to rest

    # ---- dashboard: the theme button flips the theme and its own name --------------------------
    theme = wait_for("the theme button",
                     lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, "الوضع الفاتح"), 20)
    audit(root, "dashboard")
    press(theme)
    wait_for("the light theme", lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, "الوضع الداكن"), 5)
    open_and_close(root, "dashboard", "تفاصيل الباقة", "تفاصيل الباقة")
    press(find(root, pyatspi.ROLE_PUSH_BUTTON, "الوضع الداكن"))
    wait_for("the dark theme", lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, "الوضع الفاتح"), 5)

    # ---- cards: the generation sheet opens and Escape closes it --------------------------------
    go_to(1)
    audit(root, "cards")
    open_and_close(root, "cards", "إنشاء كروت جديدة", "إنشاء كروت جديدة")

    # ---- services: the new plan sheet -----------------------------------------------------------
    go_to(2)
    audit(root, "services")
    open_and_close(root, "services", "إضافة باقة جديدة", "إضافة باقة جديدة")

    # ---- remote devices: the add dialog, closed by its cancel button ---------------------------
    go_to(3)
    audit(root, "remote devices")
    open_and_close(root, "remote devices", "إضافة جهاز", "إضافة جهاز محلي جديد", close_with="إلغاء")

    # ---- profile: the password sheet ------------------------------------------------------------
    go_to(4)
    audit(root, "profile")
    open_and_close(root, "profile", "تغيير كلمة المرور", "تغيير كلمة المرور")

    # ---- keyboard: Ctrl+1 returns to the dashboard ----------------------------------------------
    key("ctrl+1")
    wait_for("the dashboard after Ctrl+1",
             lambda: tabs[0].getState().contains(pyatspi.STATE_SELECTED), 5)

    if client.poll() is not None:
        problems.append(f"the client ended with status {client.returncode}")
    print(f"actions on controls found through the accessibility tree: {actions}")
    if problems:
        for p in problems:
            print("FAIL:", p)
        return 1
    print("accessibility checks passed")
    return 0


try:
    status = main()
except AssertionError as error:
    print(f"FAIL: {error} (after {actions} actions)")
    tree = app_root()
    if tree is not None:
        print("what the accessibility tree shows:")
        for node in walk(tree):
            try:
                if showing(node) or node.getRole() == pyatspi.ROLE_APPLICATION:
                    print(f"  {node.getRoleName()}: {node.name!r}")
            except Exception:
                pass
    log = os.path.join(SCRATCH, "client.log")
    if os.path.exists(log):
        print("client log (last lines):")
        print("".join(open(log, errors="replace").readlines()[-30:]))
    status = 1
finally:
    stop_children()
sys.exit(status)
