#!/usr/bin/python3
"""Reads qmllint's JSON reports of our QML modules and fails on every warning except the few that
Qt 6.4's linter raises on correct code. Those are listed here, each with the reason, and nowhere else.

    scripts/qmllint_filter.py build/halcyte_ui_qmllint.json build/halcyte_screens_qmllint.json

With --imports-only DIR it fails only on what could not be imported or found (a module, a type),
and on a file that imports a folder outside DIR by its path: the UI kit's build step, which lints
the kit with nothing but the kit and Qt on the import path, so that a kit file reaching for a
screen breaks the build.
"""

import argparse
import functools
import json
import os
import re
import sys

# What qmllint says when an import or a type cannot be found.
IMPORT_FAULTS = re.compile(r'^Failed to import |^Warnings occurred while importing module |'
                           r'^types file does not exist|^Type \S+ is used but it is not resolved$|'
                           r' was not found\. Did you add all import paths\?$')

# (what the message says, where it is allowed, why it is a false alarm in Qt 6.4)
FALSE_ALARMS = [
    (r'^Unqualified access$', 'an id of the same file',
     'ids of the enclosing file used inside a delegate or an inline Component resolve at run time '
     '(one QML context per file); 6.4 has no "pragma ComponentBehavior: Bound" to tell the linter'),
    (r"ValueAxis|QAbstractAxis", 'anywhere',
     "Debian's Qt Charts 6.4 ships QML type information without the axis types"),
    (r'^Binding assigned to "(min|max|visible|gridVisible|lineVisible|labelsVisible|labelsColor|'
     r'gridLineColor|labelsFont|tickCount|color|labelFormat)", but no property', 'chart axes',
     'the properties of the axes above, which the linter cannot see'),
    (r'types file does not exist: .*Qt5Compat/GraphicalEffects/private', 'anywhere',
     "Debian's Qt 5 compatibility effects package leaves out its private module's type file"),
    (r'^Warnings occurred while importing module "Qt5Compat.GraphicalEffects"', 'anywhere',
     'the line above, repeated'),
    (r'^Cannot defer property assignment to "(contentItem|background|popup)"', 'anywhere',
     'a note, not a fault: a popup frame or control whose part carries an id is built at once '
     'instead of on first use; ours are small, and popups are themselves made only when opened'),
    (r'^Unqualified access$', 'StandardKey',
     'the key-sequence enumeration (StandardKey.New, .Refresh) is not in the type information the '
     'linter reads'),
    (r'^Property "\w+" not found on type "QObject"$', 'anywhere',
     "a Loader's item, a lazily made popup and Qt.inputMethod are typed QObject; the linter cannot "
     'know the item each holds'),
    (r'^Property "\w+" not found on type "QQuickItem"$', 'a check for the property',
     'the line asks whether the item has that property at all (`!== undefined`) before using it'),
    (r'^Property "count" not found on type "QAbstractListModel"$', 'anywhere',
     'the screens hand their list models to QML through the base type; each of ours adds a count'),
    (r'^Property "callLater" is a QJSValue property', 'anywhere', 'Qt.callLater is a method'),
    (r'^Cannot assign binding of type QSizeF to QSize$', 'anywhere',
     'Qt.size() makes a size of reals, which QML converts to whole numbers on assignment'),
    (r'^Property "font" not found on type "QQmlApplication"$', 'anywhere',
     "Qt.application is QtQuick's application object at run time, which has the font"),
    (r'^Property "toString" not found on type "QUrl"', 'anywhere',
     'a url is a JavaScript object with toString(); 6.4 looks only at the C++ type'),
]


@functools.lru_cache(maxsize=None)
def declared_ids(path):
    with open(path, encoding='utf-8') as f:
        return set(re.findall(r'\bid:\s*([A-Za-z_]\w*)', f.read()))


def token_at(path, line, column):
    with open(path, encoding='utf-8') as f:
        text = f.read().split('\n')[line - 1]
    match = re.match(r'[A-Za-z_]\w*', text[column - 1:])
    return match.group(0) if match else ''


def imports_outside(path, within):
    """The lines of `path` that import a folder outside `within` by its path."""
    found = []
    with open(path, encoding='utf-8') as f:
        for number, text in enumerate(f, 1):
            match = re.match(r'\s*import\s+"([^"]+)"', text)
            if not match:
                continue
            target = os.path.realpath(os.path.join(os.path.dirname(path), match.group(1)))
            if os.path.commonpath([target, within]) != within:
                found.append(f'{path}:{number}:1: imports "{match.group(1)}", outside {within}')
    return found


def import_fault(path, warning):
    """Whether the warning says that something could not be imported or found: a module, a type
    (also one named in an expression, which reads as unqualified access to a capitalised name)."""
    if IMPORT_FAULTS.search(warning['message']):
        return True
    return (warning['message'] == 'Unqualified access' and
            token_at(path, warning['line'], warning['column'])[:1].isupper())


def excused(path, warning):
    message = warning['message']
    for pattern, where, _ in FALSE_ALARMS:
        if not re.search(pattern, message):
            continue
        if where == 'an id of the same file':
            if token_at(path, warning['line'], warning['column']) in declared_ids(path):
                return True
        elif where == 'a check for the property':
            with open(path, encoding='utf-8') as f:
                if 'undefined' in f.read().split('\n')[warning['line'] - 1]:
                    return True
        elif where == 'StandardKey':
            if token_at(path, warning['line'], warning['column']) == 'StandardKey':
                return True
        elif where == 'chart axes':
            if 'Chart' in path:
                return True
        else:
            return True
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--imports-only', metavar='DIR')
    parser.add_argument('reports', nargs='+')
    args = parser.parse_args()
    within = os.path.realpath(args.imports_only) if args.imports_only else None
    real, allowed = [], 0
    for report in args.reports:
        for entry in json.load(open(report, encoding='utf-8'))['files']:
            path = entry['filename']
            if within:
                real += imports_outside(path, within)
            for warning in entry['warnings']:
                if within and not import_fault(path, warning):
                    continue
                if excused(path, warning):
                    allowed += 1
                else:
                    message = warning['message']
                    if message == 'Unqualified access':
                        message += f" to {token_at(path, warning['line'], warning['column'])}"
                    real.append(f"{path}:{warning.get('line', 0)}:{warning.get('column', 0)}: "
                                f"{message}")
    for line in real:
        print(line)
    if within and real:
        print(f'{within}: {len(real)} import(s) that need more than this folder and Qt, '
              f'{allowed} known Qt 6.4 false alarm(s) set aside')
    if not within:
        print(f'qmllint: {len(real)} warning(s), {allowed} known Qt 6.4 false alarm(s) set aside')
    return 1 if real else 0


if __name__ == '__main__':
    sys.exit(main())
