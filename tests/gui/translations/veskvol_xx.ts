<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="eo">
<context>
    <name>MainWindow</name>
    <message>
        <source>Open</source>
        <translation>Malfermi</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Dosiero</translation>
    </message>
</context>
<context>
    <name>ComposeWindow</name>
    <message>
        <source>Add object</source>
        <translation>Aldoni objekton</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Finished.</source>
        <translation>Finita.</translation>
    </message>
</context>
</TS>
