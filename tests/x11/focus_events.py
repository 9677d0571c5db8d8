#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints the focus events that a screen reader receives through AT-SPI, one line each and
at once: "focus|ROLE|NAME|TEXT" for an object gaining the focus, "window|NAME" for a window
becoming active, "text|NAME|TEXT" for text typed into an object. "ready" once listening. Ends after SECONDS seconds.
Usage: focus_events.py SECONDS"""
import sys

import pyatspi
from gi.repository import GLib


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def focused(event):
    if event.detail1 == 1:
        source = event.source
        print(f"focus|{source.getRoleName()}|{source.name}|{text_of(source)}", flush=True)


def typed(event):
    source = event.source
    print(f"text|{source.name}|{text_of(source)}", flush=True)


def activated(event):
    print(f"window|{event.source.name}", flush=True)


pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
pyatspi.Registry.registerEventListener(activated, "window:activate")
pyatspi.Registry.registerEventListener(typed, "object:text-changed:insert")
GLib.timeout_add_seconds(int(sys.argv[1]), pyatspi.Registry.stop)
GLib.idle_add(lambda: print("ready", flush=True))
pyatspi.Registry.start()
