#!/usr/bin/python3
# What a screen reader finds of a program through the desktop's accessibility bus (AT-SPI), as
# Orca's own library reads it: one line per object, "role|name|states|text", depth first. Given a
# check box's name and a label's after the program's, it then toggles that box as a reader's user
# would and prints the events the program sends, "event|type|role|name", until the label has been
# heard to take that name (or 10 s have passed), and the box's state after.
import sys
import time

import pyatspi
from gi.repository import GLib

program = sys.argv[1].lower()
app = None
deadline = time.time() + 10
while app is None and time.time() < deadline:
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name.lower() == program:
            app = a
    if app is None:
        time.sleep(0.2)
if app is None:
    print("no application", program)
    sys.exit(2)

SHOWN = (pyatspi.STATE_CHECKED, pyatspi.STATE_SHOWING, pyatspi.STATE_FOCUSED)


def objects(o):
    yield o
    for i in range(o.childCount):
        child = o.getChildAtIndex(i)
        if child is not None:
            yield from objects(child)


for o in objects(app):
    states = ",".join(sorted(pyatspi.stateToString(s) for s in o.getState().getStates() if s in SHOWN))
    try:
        text = o.queryText()
        text = text.getText(0, text.characterCount)
    except NotImplementedError:
        text = ""
    print(f"{o.getRoleName()}|{o.name}|{states}|{text}", flush=True)

if len(sys.argv) > 3:
    box = next(o for o in objects(app) if o.getRoleName() == "check box" and o.name == sys.argv[2])
    label = sys.argv[3]

    def heard(e):
        print(f"event|{e.type}|{e.source.getRoleName()}|{e.source.name}", flush=True)
        if e.source.getRoleName() == "label" and e.source.name == label:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name",
                                           "object:state-changed:checked")
    action = box.queryAction()
    GLib.idle_add(lambda: action.doAction(0) and False)
    GLib.timeout_add(10000, lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    print("checked after|" + str(box.getState().contains(pyatspi.STATE_CHECKED)), flush=True)
