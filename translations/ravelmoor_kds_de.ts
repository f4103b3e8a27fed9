<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AllDayCountsPanel</name>
    <message>
        <source>All-day counts</source>
        <translation>Tagesmengen</translation>
    </message>
    <message>
        <source>Nothing to make</source>
        <translation>Nichts zu tun</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>still to make</source>
        <translation>noch offen</translation>
    </message>
</context>
<context>
    <name>BoardView</name>
    <message>
        <source>Tickets</source>
        <comment>the list of ticket cards, for screen readers</comment>
        <translation>Bons</translation>
    </message>
</context>
<context>
    <name>CardLayout</name>
    <message>
        <source>Table: %1</source>
        <translation>Tisch: %1</translation>
    </message>
    <message>
        <source>KOT - %1</source>
        <translation>Bon - %1</translation>
    </message>
    <message>
        <source>Qty</source>
        <comment>the column of quantities</comment>
        <translation>Anz.</translation>
    </message>
    <message>
        <source>Items</source>
        <comment>the column of dishes</comment>
        <translation>Gerichte</translation>
    </message>
    <message>
        <source>All ready</source>
        <translation>Alles fertig</translation>
    </message>
    <message>
        <source>%1 %2/%3</source>
        <comment>station, items ready, items owed</comment>
        <translation>%1 %2/%3</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>“Are you sure you want to mark 
full order as Finish&quot;?</source>
        <translation>„Die ganze Bestellung
als erledigt markieren?“</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
</context>
<context>
    <name>CustomToast</name>
    <message>
        <source>Login Successfully..!!</source>
        <translation>Erfolgreich angemeldet!</translation>
    </message>
</context>
<context>
    <name>ExpoRules</name>
    <message>
        <source>no status</source>
        <translation>ohne Status</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>count and status word</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>station and its open items</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ExpoTab</name>
    <message>
        <source>%1 is not all ready: %2.
Send it out anyway?</source>
        <translation>%1 ist nicht ganz fertig: %2.
Trotzdem ausgeben?</translation>
    </message>
    <message>
        <source>All stations</source>
        <translation>Alle Stationen</translation>
    </message>
</context>
<context>
    <name>FinishToast</name>
    <message>
        <source>Ticket</source>
        <comment>a ticket without a number</comment>
        <translation>Bon</translation>
    </message>
    <message>
        <source>%1 finished · Undo</source>
        <translation>%1 erledigt · Rückgängig</translation>
    </message>
    <message>
        <source>Takes the finish back</source>
        <translation>Nimmt das Erledigen zurück</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds left</comment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>KOT</source>
        <translation>Bons</translation>
    </message>
    <message>
        <source>Served KOT</source>
        <translation>Serviert</translation>
    </message>
    <message>
        <source>Pending KOT</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Cancel KOT</source>
        <translation>Storniert</translation>
    </message>
    <message>
        <source>Cancel Items</source>
        <translation>Storno-Posten</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Stats</source>
        <comment>a button: opens the service statistics</comment>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Service statistics</source>
        <translation>Service-Statistik</translation>
    </message>
    <message>
        <source>Mute the new-order chime</source>
        <translation>Bestellton stumm schalten</translation>
    </message>
    <message>
        <source>Turn the new-order chime on</source>
        <translation>Bestellton einschalten</translation>
    </message>
    <message>
        <source>Kitchen settings</source>
        <translation>Kücheneinstellungen</translation>
    </message>
    <message>
        <source>Hide the all-day counts</source>
        <translation>Tagesmengen ausblenden</translation>
    </message>
    <message>
        <source>Show the all-day counts</source>
        <translation>Tagesmengen einblenden</translation>
    </message>
</context>
<context>
    <name>HourlyCountPlot</name>
    <message>
        <source>Tickets finished per hour</source>
        <translation>Erledigte Bons pro Stunde</translation>
    </message>
    <message>
        <source>Tickets finished</source>
        <translation>Erledigte Bons</translation>
    </message>
</context>
<context>
    <name>HourlyTimePlot</name>
    <message>
        <source>Ticket time per hour</source>
        <translation>Bon-Zeit pro Stunde</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>90th percentile</source>
        <translation>90. Perzentil</translation>
    </message>
    <message>
        <source>Late after %1 min</source>
        <translation>Verspätet ab %1 Min.</translation>
    </message>
</context>
<context>
    <name>KeptListBand</name>
    <message>
        <source>Offline — showing the board as it was at </source>
        <translation>Offline – die Tafel zeigt den Stand von </translation>
    </message>
</context>
<context>
    <name>KitchenSettingsSheet</name>
    <message>
        <source>%1 min</source>
        <comment>minutes</comment>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a percentage</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Kitchen settings</source>
        <translation>Kücheneinstellungen</translation>
    </message>
    <message>
        <source>New-order chime</source>
        <translation>Bestellton</translation>
    </message>
    <message>
        <source>Ticket timers</source>
        <translation>Bon-Timer</translation>
    </message>
    <message>
        <source>Screen</source>
        <comment>the settings about the screen</comment>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Highlight words</source>
        <translation>Signalwörter</translation>
    </message>
    <message>
        <source>None: no line is highlighted</source>
        <translation>Keine: nichts wird hervorgehoben</translation>
    </message>
    <message>
        <source>Comma-separated. A choice or customisation line that holds one of these words stands out in bold with a warning mark, and so does its dish in the all-day counts.</source>
        <translation>Durch Kommas getrennt. Eine Auswahl- oder Extrazeile mit einem dieser Wörter erscheint fett mit Warnzeichen, ebenso ihr Gericht in den Tagesmengen.</translation>
    </message>
    <message>
        <source>Highlight on cards</source>
        <translation>Auf Bons hervorheben</translation>
    </message>
    <message>
        <source>Chime when a new ticket arrives</source>
        <translation>Ton bei neuem Bon</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play the chime</source>
        <translation>Ton abspielen</translation>
    </message>
    <message>
        <source>Play the chime at this volume</source>
        <translation>Ton in dieser Lautstärke abspielen</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Warn after</source>
        <translation>Warnen nach</translation>
    </message>
    <message>
        <source>Late after</source>
        <translation>Verspätet nach</translation>
    </message>
    <message>
        <source>A ticket&apos;s timer turns amber once it has been in the kitchen for “Warn after”, and red at “Late after”.</source>
        <translation>Der Timer eines Bons wird nach „Warnen nach“ gelb und bei „Verspätet nach“ rot.</translation>
    </message>
    <message>
        <source>Card text size</source>
        <translation>Textgröße Bons</translation>
    </message>
    <message>
        <source>Full screen on start</source>
        <translation>Beim Start Vollbild</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>System</source>
        <comment>the language of the computer&apos;s system</comment>
        <translation>System</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>A new language shows from the next start</source>
        <translation>Eine neue Sprache gilt ab dem nächsten Start</translation>
    </message>
    <message>
        <source>Light</source>
        <comment>a theme</comment>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <comment>a theme</comment>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>High contrast</source>
        <comment>a theme</comment>
        <translation>Hoher Kontrast</translation>
    </message>
    <message>
        <source>Theme: %1</source>
        <translation>Farbschema: %1</translation>
    </message>
    <message>
        <source>Theme</source>
        <comment>the colours of every screen</comment>
        <translation>Farbschema</translation>
    </message>
    <message>
        <source>Screens in</source>
        <comment>the language the screens are shown in</comment>
        <translation>Bildschirme in</translation>
    </message>
</context>
<context>
    <name>KotActions</name>
    <message>
        <source>%1 was finished elsewhere</source>
        <translation>%1 wurde anderswo erledigt</translation>
    </message>
</context>
<context>
    <name>LiveLinkChip</name>
    <message>
        <source>Connecting to the live updates</source>
        <translation>Verbindung zu Live-Updates wird aufgebaut</translation>
    </message>
    <message>
        <source>New orders show as they come in</source>
        <translation>Neue Bestellungen erscheinen sofort</translation>
    </message>
    <message>
        <source>The live link is up, but the back office does not send the order list; asking again every few seconds: new orders may be missing</source>
        <translation>Die Live-Verbindung steht, aber das Backoffice schickt keine Bestellliste; neue Anfrage alle paar Sekunden: neue Bestellungen können fehlen</translation>
    </message>
    <message>
        <source>The live link is down; trying again</source>
        <translation>Die Live-Verbindung ist unterbrochen; neuer Versuch läuft</translation>
    </message>
    <message>
        <source>No live updates for 30 seconds or more: new orders may be missing</source>
        <translation>Seit 30 Sekunden oder länger keine Live-Updates: neue Bestellungen können fehlen</translation>
    </message>
    <message>
        <source>Live updates come to the KOT board only; this board shows what was fetched when its tab was tapped</source>
        <translation>Live-Updates gibt es nur auf der Bon-Tafel; diese Tafel zeigt den Stand beim Tippen auf ihren Reiter</translation>
    </message>
    <message>
        <source>Live link: %1, %2</source>
        <translation>Live-Verbindung: %1, %2</translation>
    </message>
</context>
<context>
    <name>LiveLinkStatus</name>
    <message>
        <source>Connecting</source>
        <comment>the live link</comment>
        <translation>Verbinde</translation>
    </message>
    <message>
        <source>Live</source>
        <comment>the live link is up</comment>
        <translation>Live</translation>
    </message>
    <message>
        <source>Orders not loading</source>
        <translation>Liste lädt nicht</translation>
    </message>
    <message>
        <source>Reconnecting · %1 s</source>
        <translation>Neu verbinden · %1 s</translation>
    </message>
    <message>
        <source>Offline</source>
        <comment>the live link</comment>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Paused</source>
        <comment>the live link</comment>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <comment>%1: the time of the last update</comment>
        <translation>Stand %1</translation>
    </message>
</context>
<context>
    <name>LoginController</name>
    <message>
        <source>The back office&apos;s terminal list could not be read. Please try again.</source>
        <translation>Die Terminalliste des Backoffice war nicht lesbar. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>The back office could not list the terminals (status %1). Please try again.</source>
        <translation>Das Backoffice konnte die Terminals nicht auflisten (Status %1). Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>The back office did not answer. Please try again.</source>
        <translation>Das Backoffice antwortet nicht. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>The back office&apos;s security certificate is not trusted, so this screen can&apos;t sign in. Please tell whoever looks after it.</source>
        <translation>Dem Sicherheitszertifikat des Backoffice wird nicht vertraut, daher kann sich dieser Bildschirm nicht anmelden. Bitte die zuständige Person informieren.</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>KDS Login</source>
        <translation>KDS-Anmeldung</translation>
    </message>
    <message>
        <source>Enter your login credentials to access</source>
        <comment>the line above the program&apos;s name</comment>
        <translation>Melden Sie sich an für das</translation>
    </message>
    <message>
        <source>Ravelmoor POS KDS System</source>
        <translation>Ravelmoor POS KDS System</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Enter Email ID</source>
        <translation>E-Mail eingeben</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Enter Password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>Angemeldet bleiben</translation>
    </message>
    <message>
        <source>Login</source>
        <comment>the button that signs in</comment>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Plain http: the password will be sent unencrypted.</source>
        <translation>Einfaches http: Das Passwort wird unverschlüsselt gesendet.</translation>
    </message>
    <message>
        <source>A remembered password is never shown</source>
        <translation>Ein gemerktes Passwort wird nie angezeigt</translation>
    </message>
    <message>
        <source>A remembered password is never shown. Clear the field to type one.</source>
        <translation>Ein gemerktes Passwort wird nie angezeigt. Feld leeren, um eines einzugeben.</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort zeigen</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <source>Are You Sure You Want to Logout?</source>
        <translation>Wirklich abmelden?</translation>
    </message>
    <message>
        <source>1 change has not reached the back office yet. Log out anyway?</source>
        <translation>1 Änderung ist noch nicht im Backoffice angekommen. Trotzdem abmelden?</translation>
    </message>
    <message numerus="yes">
        <source>%n changes have not reached the back office yet. Log out anyway?</source>
        <translation>
            <numerusform>%n Änderung ist noch nicht im Backoffice angekommen. Trotzdem abmelden?</numerusform>
            <numerusform>%n Änderungen sind noch nicht im Backoffice angekommen. Trotzdem abmelden?</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
</context>
<context>
    <name>OpenAgePlot</name>
    <message>
        <source>Under 5 min</source>
        <translation>&lt; 5 Min.</translation>
    </message>
    <message>
        <source>5–10 min</source>
        <translation>5–10 Min.</translation>
    </message>
    <message>
        <source>10–15 min</source>
        <translation>10–15 Min.</translation>
    </message>
    <message>
        <source>15+ min</source>
        <translation>15+ Min.</translation>
    </message>
    <message>
        <source>Open tickets by age, now</source>
        <translation>Offene Bons nach Alter, jetzt</translation>
    </message>
</context>
<context>
    <name>OrderTypePlot</name>
    <message>
        <source>Median ticket time by order type</source>
        <translation>Median-Bonzeit nach Bestellart</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>1 ticket</source>
        <translation>1 Bon</translation>
    </message>
    <message numerus="yes">
        <source>%n tickets</source>
        <translation>
            <numerusform>%n Bon</numerusform>
            <numerusform>%n Bons</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Outbox</name>
    <message>
        <source>item %1</source>
        <translation>Posten %1</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <comment>an item and the status it is changed to</comment>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>ticket → %1</source>
        <comment>the stage a ticket is changed to</comment>
        <translation>Bon → %1</translation>
    </message>
    <message>
        <source>end time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>order notification</source>
        <translation>Bestellmeldung</translation>
    </message>
    <message>
        <source>a change of kind %1</source>
        <translation>eine Änderung der Art %1</translation>
    </message>
    <message>
        <source>A ticket without an id</source>
        <translation>Ein Bon ohne Nummer</translation>
    </message>
    <message>
        <source>%1: the back office refused the change (%2)</source>
        <translation>%1: Das Backoffice hat die Änderung abgelehnt (%2)</translation>
    </message>
</context>
<context>
    <name>OutboxBadge</name>
    <message>
        <source>1 change waiting</source>
        <translation>1 Änderung wartet</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting</source>
        <translation>
            <numerusform>%n Änderung wartet</numerusform>
            <numerusform>%n Änderungen warten</numerusform>
        </translation>
    </message>
    <message>
        <source>The disk does not take the kitchen&apos;s changes: they are sent from memory, and lost if the program stops first. Keep it running and call for help.</source>
        <translation>Die Festplatte nimmt die Änderungen der Küche nicht an: Sie werden aus dem Speicher gesendet und gehen verloren, wenn das Programm vorher endet. Programm laufen lassen und Hilfe holen.</translation>
    </message>
    <message>
        <source>A change has failed for a long time: open the list to try it again or discard it</source>
        <translation>Eine Änderung scheitert seit Langem: Liste öffnen, um sie erneut zu senden oder zu verwerfen</translation>
    </message>
    <message>
        <source>Changes that have not reached the back office yet</source>
        <translation>Änderungen, die noch nicht im Backoffice sind</translation>
    </message>
    <message>
        <source>Changes are not being saved</source>
        <translation>Änderungen werden nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>OutboxSheet</name>
    <message>
        <source>Ticket</source>
        <translation>Bon</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Attempts</source>
        <translation>Versuche</translation>
    </message>
    <message>
        <source>Last error</source>
        <translation>Letzter Fehler</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds</comment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <comment>minutes</comment>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <comment>hours and minutes</comment>
        <translation>%1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>Changes waiting</source>
        <translation>Wartende Änderungen</translation>
    </message>
    <message>
        <source>Send now</source>
        <translation>Jetzt senden</translation>
    </message>
    <message>
        <source>Every change has reached the back office</source>
        <translation>Alle Änderungen sind im Backoffice angekommen</translation>
    </message>
    <message>
        <source>, stuck</source>
        <translation>, hängt</translation>
    </message>
    <message>
        <source>, sending</source>
        <translation>, wird gesendet</translation>
    </message>
    <message>
        <source>, next in %1</source>
        <translation>, nächster in %1</translation>
    </message>
    <message>
        <source>, not saved</source>
        <translation>, nicht gespeichert</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… und %1 weitere</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut senden</translation>
    </message>
    <message>
        <source>Try again: %1</source>
        <translation>Erneut senden: %1</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Discard: %1</source>
        <translation>Verwerfen: %1</translation>
    </message>
    <message>
        <source>Discard %1?
The back office will never get it.</source>
        <translation>%1 verwerfen?
Das Backoffice erhält sie nie.</translation>
    </message>
</context>
<context>
    <name>PickupWindow</name>
    <message>
        <source>Ravelmoor KDS pick-up</source>
        <translation>Ravelmoor KDS Abholung</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Verbinde neu…</translation>
    </message>
    <message>
        <source>Preparing</source>
        <comment>a column of orders still being made</comment>
        <translation>In Arbeit</translation>
    </message>
    <message>
        <source>Ready</source>
        <comment>a column of orders to be picked up</comment>
        <translation>Abholbereit</translation>
    </message>
    <message>
        <source>Sign in on the kitchen board of this computer</source>
        <translation>Am Küchenbildschirm dieses Computers anmelden</translation>
    </message>
</context>
<context>
    <name>PlotView</name>
    <message>
        <source>%.0f min</source>
        <comment>an axis label: a number of minutes, as printf writes it</comment>
        <translation>%.0f Min.</translation>
    </message>
</context>
<context>
    <name>ProgressSpinner</name>
    <message>
        <source>Loading</source>
        <translation>Lädt</translation>
    </message>
</context>
<context>
    <name>RememberedAccountsSheet</name>
    <message>
        <source>Delete %1</source>
        <comment>%1: an e-mail address</comment>
        <translation>%1 löschen</translation>
    </message>
</context>
<context>
    <name>SelectTerminalPage</name>
    <message>
        <source>Select KDS Terminal</source>
        <translation>KDS-Terminal wählen</translation>
    </message>
    <message>
        <source>Login</source>
        <comment>the button that opens the chosen terminal</comment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>KDS terminals</source>
        <translation>KDS-Terminals</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Expo — all stations</source>
        <translation>Expo — alle Stationen</translation>
    </message>
</context>
<context>
    <name>ServiceStatistics</name>
    <message>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Dine in</source>
        <translation>Im Haus</translation>
    </message>
    <message>
        <source>Take away</source>
        <translation>Mitnahme</translation>
    </message>
    <message>
        <source>Home delivery</source>
        <translation>Lieferung</translation>
    </message>
</context>
<context>
    <name>StatsPage</name>
    <message>
        <source>Service statistics</source>
        <translation>Service-Statistik</translation>
    </message>
    <message>
        <source>the system names no documents folder</source>
        <translation>das System nennt keinen Dokumente-Ordner</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <comment>a toast: the file written</comment>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Export fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Back to the board</source>
        <translation>Zurück zur Tafel</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Vorheriger Tag</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Nächster Tag</translation>
    </message>
    <message>
        <source>Tickets finished</source>
        <translation>Erledigte Bons</translation>
    </message>
    <message>
        <source>Median ticket time</source>
        <translation>Median-Bonzeit</translation>
    </message>
    <message>
        <source>90th percentile ticket time</source>
        <translation>Bonzeit 90. Perzentil</translation>
    </message>
    <message>
        <source>Longest ticket</source>
        <translation>Längster Bon</translation>
    </message>
    <message>
        <source>No finished tickets yet</source>
        <translation>Noch keine erledigten Bons</translation>
    </message>
    <message>
        <source>1 ticket without readable times</source>
        <translation>1 Bon ohne lesbare Zeiten</translation>
    </message>
    <message numerus="yes">
        <source>%n tickets without readable times</source>
        <translation>
            <numerusform>%n Bon ohne lesbare Zeiten</numerusform>
            <numerusform>%n Bons ohne lesbare Zeiten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Stepper</name>
    <message>
        <source>Less %1</source>
        <comment>%1: the setting&apos;s name</comment>
        <translation>Weniger: %1</translation>
    </message>
    <message>
        <source>More %1</source>
        <comment>%1: the setting&apos;s name</comment>
        <translation>Mehr: %1</translation>
    </message>
</context>
<context>
    <name>TerminalLeftPanelDesign</name>
    <message>
        <source>Manage your KDS easily</source>
        <translation>Ihr KDS ganz einfach verwalten</translation>
    </message>
    <message>
        <source>© %1 Ravelmoor. All rights reserved.</source>
        <translation>© %1 Ravelmoor. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>TicketIdentity</name>
    <message>
        <source>The ticket of order %1</source>
        <translation>Der Bon zu Bestellung %1</translation>
    </message>
    <message>
        <source>A ticket without an id</source>
        <translation>Ein Bon ohne Nummer</translation>
    </message>
</context>
<context>
    <name>UndoToasts</name>
    <message>
        <source>%1 was already sent</source>
        <translation>%1 wurde schon gesendet</translation>
    </message>
    <message>
        <source>The ticket</source>
        <translation>Der Bon</translation>
    </message>
</context>
<context>
    <name>WireWords</name>
    <message>
        <source>Pending</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Served</source>
        <translation>Serviert</translation>
    </message>
    <message>
        <source>Picked Up</source>
        <translation>Abgeholt</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Geliefert</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Storniert</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Komplett</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Erledigen</translation>
    </message>
</context>
</TS>
