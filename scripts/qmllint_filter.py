#!/usr/bin/python3
"""Reads qmllint's JSON report of our QML module and fails on every warning except the few that
Qt 6.4's linter raises on correct code. Those are listed here, each with the reason, and nowhere else.

    scripts/qmllint_filter.py build/halcyte_screens_qmllint.json
"""

import json
import re
import sys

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


def declared_ids(path):
    with open(path, encoding='utf-8') as f:
        return set(re.findall(r'\bid:\s*([A-Za-z_]\w*)', f.read()))


def token_at(path, line, column):
    with open(path, encoding='utf-8') as f:
        text = f.read().split('\n')[line - 1]
    match = re.match(r'[A-Za-z_]\w*', text[column - 1:])
    return match.group(0) if match else ''


def main():
    report = json.load(open(sys.argv[1], encoding='utf-8'))
    real, allowed = [], 0
    for entry in report['files']:
        path = entry['filename']
        ids = None
        for warning in entry['warnings']:
            message = warning['message']
            excused = False
            for pattern, where, _ in FALSE_ALARMS:
                if not re.search(pattern, message):
                    continue
                if where == 'an id of the same file':
                    ids = ids if ids is not None else declared_ids(path)
                    excused = token_at(path, warning['line'], warning['column']) in ids
                elif where == 'a check for the property':
                    with open(path, encoding='utf-8') as f:
                        excused = 'undefined' in f.read().split('\n')[warning['line'] - 1]
                elif where == 'StandardKey':
                    excused = token_at(path, warning['line'], warning['column']) == 'StandardKey'
                elif where == 'chart axes':
                    excused = 'Chart' in path
                else:
                    excused = True
                if excused:
                    break
            if excused:
                allowed += 1
            else:
                real.append(f"{path}:{warning.get('line', 0)}:{warning.get('column', 0)}: {message}")
    for line in real:
        print(line)
    print(f'qmllint: {len(real)} warning(s), {allowed} known Qt 6.4 false alarm(s) set aside')
    return 1 if real else 0


if __name__ == '__main__':
    sys.exit(main())
