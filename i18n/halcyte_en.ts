<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ar">
<context>
    <name>ProfileTabView</name>
    <message>
        <source>اللغة</source>
        <translation>Language</translation>
    </message>
</context>
</TS>
