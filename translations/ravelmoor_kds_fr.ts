<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AllDayCountsPanel</name>
    <message>
        <source>All-day counts</source>
        <translation>Quantités du jour</translation>
    </message>
    <message>
        <source>Nothing to make</source>
        <translation>Rien à préparer</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Du jour</translation>
    </message>
    <message>
        <source>still to make</source>
        <translation>à préparer</translation>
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
        <translation>Table : %1</translation>
    </message>
    <message>
        <source>KOT - %1</source>
        <translation>Bon - %1</translation>
    </message>
    <message>
        <source>Qty</source>
        <comment>the column of quantities</comment>
        <translation>Qté</translation>
    </message>
    <message>
        <source>Items</source>
        <comment>the column of dishes</comment>
        <translation>Plats</translation>
    </message>
    <message>
        <source>All ready</source>
        <translation>Tout est prêt</translation>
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
        <translation>« Marquer toute la commande
comme terminée ? »</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
</context>
<context>
    <name>CustomToast</name>
    <message>
        <source>Login Successfully..!!</source>
        <translation>Connexion réussie !</translation>
    </message>
</context>
<context>
    <name>ExpoRules</name>
    <message>
        <source>no status</source>
        <translation>sans statut</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autres</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>count and status word</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>station and its open items</comment>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>ExpoTab</name>
    <message>
        <source>%1 is not all ready: %2.
Send it out anyway?</source>
        <translation>%1 n’est pas entièrement prêt : %2.
L’envoyer quand même ?</translation>
    </message>
    <message>
        <source>All stations</source>
        <translation>Toutes les stations</translation>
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
        <translation>%1 terminé · Annuler</translation>
    </message>
    <message>
        <source>Takes the finish back</source>
        <translation>Annule la clôture</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds left</comment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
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
        <translation>Servis</translation>
    </message>
    <message>
        <source>Pending KOT</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Cancel KOT</source>
        <translation>Annulés</translation>
    </message>
    <message>
        <source>Cancel Items</source>
        <translation>Plats annulés</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Déconnexion</translation>
    </message>
    <message>
        <source>Stats</source>
        <comment>a button: opens the service statistics</comment>
        <translation>Stats</translation>
    </message>
    <message>
        <source>Service statistics</source>
        <translation>Statistiques du service</translation>
    </message>
    <message>
        <source>Mute the new-order chime</source>
        <translation>Couper le signal de commande</translation>
    </message>
    <message>
        <source>Turn the new-order chime on</source>
        <translation>Activer le signal de commande</translation>
    </message>
    <message>
        <source>Kitchen settings</source>
        <translation>Réglages cuisine</translation>
    </message>
    <message>
        <source>Hide the all-day counts</source>
        <translation>Masquer les quantités du jour</translation>
    </message>
    <message>
        <source>Show the all-day counts</source>
        <translation>Afficher les quantités du jour</translation>
    </message>
</context>
<context>
    <name>HourlyCountPlot</name>
    <message>
        <source>Tickets finished per hour</source>
        <translation>Bons terminés par heure</translation>
    </message>
    <message>
        <source>Tickets finished</source>
        <translation>Bons terminés</translation>
    </message>
</context>
<context>
    <name>HourlyTimePlot</name>
    <message>
        <source>Ticket time per hour</source>
        <translation>Durée des bons par heure</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Médiane</translation>
    </message>
    <message>
        <source>90th percentile</source>
        <translation>90e centile</translation>
    </message>
    <message>
        <source>Late after %1 min</source>
        <translation>En retard après %1 min</translation>
    </message>
</context>
<context>
    <name>KeptListBand</name>
    <message>
        <source>Offline — showing the board as it was at </source>
        <translation>Hors ligne — le tableau montre l’état de </translation>
    </message>
</context>
<context>
    <name>KitchenSettingsSheet</name>
    <message>
        <source>%1 min</source>
        <comment>minutes</comment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a percentage</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Kitchen settings</source>
        <translation>Réglages cuisine</translation>
    </message>
    <message>
        <source>New-order chime</source>
        <translation>Signal de commande</translation>
    </message>
    <message>
        <source>Ticket timers</source>
        <translation>Minuteurs des bons</translation>
    </message>
    <message>
        <source>Screen</source>
        <comment>the settings about the screen</comment>
        <translation>Écran</translation>
    </message>
    <message>
        <source>Highlight words</source>
        <translation>Mots signalés</translation>
    </message>
    <message>
        <source>None: no line is highlighted</source>
        <translation>Aucun : rien n’est signalé</translation>
    </message>
    <message>
        <source>Comma-separated. A choice or customisation line that holds one of these words stands out in bold with a warning mark, and so does its dish in the all-day counts.</source>
        <translation>Séparés par des virgules. Une ligne d’option ou de modification qui contient un de ces mots ressort en gras avec un signe d’alerte, tout comme son plat dans les quantités du jour.</translation>
    </message>
    <message>
        <source>Highlight on cards</source>
        <translation>Signaler sur les bons</translation>
    </message>
    <message>
        <source>Chime when a new ticket arrives</source>
        <translation>Signal à chaque nouveau bon</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Écouter</translation>
    </message>
    <message>
        <source>Play the chime</source>
        <translation>Écouter le signal</translation>
    </message>
    <message>
        <source>Play the chime at this volume</source>
        <translation>Écouter le signal à ce volume</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Warn after</source>
        <translation>Alerte après</translation>
    </message>
    <message>
        <source>Late after</source>
        <translation>Retard après</translation>
    </message>
    <message>
        <source>A ticket&apos;s timer turns amber once it has been in the kitchen for “Warn after”, and red at “Late after”.</source>
        <translation>Le minuteur d’un bon passe à l’orange après « Alerte après » et au rouge à « Retard après ».</translation>
    </message>
    <message>
        <source>Card text size</source>
        <translation>Taille du texte</translation>
    </message>
    <message>
        <source>Full screen on start</source>
        <translation>Plein écran au démarrage</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>System</source>
        <comment>the language of the computer&apos;s system</comment>
        <translation>Système</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>A new language shows from the next start</source>
        <translation>Une nouvelle langue s’applique au prochain démarrage</translation>
    </message>
    <message>
        <source>Light</source>
        <comment>a theme</comment>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <comment>a theme</comment>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>High contrast</source>
        <comment>a theme</comment>
        <translation>Contraste élevé</translation>
    </message>
    <message>
        <source>Theme: %1</source>
        <translation>Thème : %1</translation>
    </message>
    <message>
        <source>Theme</source>
        <comment>the colours of every screen</comment>
        <translation>Thème</translation>
    </message>
    <message>
        <source>Screens in</source>
        <comment>the language the screens are shown in</comment>
        <translation>Écrans en</translation>
    </message>
</context>
<context>
    <name>KotActions</name>
    <message>
        <source>%1 was finished elsewhere</source>
        <translation>%1 a été terminé ailleurs</translation>
    </message>
</context>
<context>
    <name>LiveLinkChip</name>
    <message>
        <source>Connecting to the live updates</source>
        <translation>Connexion aux mises à jour en direct</translation>
    </message>
    <message>
        <source>New orders show as they come in</source>
        <translation>Les nouvelles commandes s’affichent dès leur arrivée</translation>
    </message>
    <message>
        <source>The live link is up, but the back office does not send the order list; asking again every few seconds: new orders may be missing</source>
        <translation>Le lien direct fonctionne, mais le back-office n’envoie pas la liste des commandes ; nouvelle demande toutes les quelques secondes : des commandes peuvent manquer</translation>
    </message>
    <message>
        <source>The live link is down; trying again</source>
        <translation>Le lien direct est coupé ; nouvel essai en cours</translation>
    </message>
    <message>
        <source>No live updates for 30 seconds or more: new orders may be missing</source>
        <translation>Aucune mise à jour en direct depuis 30 secondes ou plus : des commandes peuvent manquer</translation>
    </message>
    <message>
        <source>Live updates come to the KOT board only; this board shows what was fetched when its tab was tapped</source>
        <translation>Les mises à jour en direct n’arrivent que sur le tableau des bons ; celui-ci montre ce qui a été chargé en touchant son onglet</translation>
    </message>
    <message>
        <source>Live link: %1, %2</source>
        <translation>Lien direct : %1, %2</translation>
    </message>
</context>
<context>
    <name>LiveLinkStatus</name>
    <message>
        <source>Connecting</source>
        <comment>the live link</comment>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Live</source>
        <comment>the live link is up</comment>
        <translation>En direct</translation>
    </message>
    <message>
        <source>Orders not loading</source>
        <translation>Liste bloquée</translation>
    </message>
    <message>
        <source>Reconnecting · %1 s</source>
        <translation>Reconnexion · %1 s</translation>
    </message>
    <message>
        <source>Offline</source>
        <comment>the live link</comment>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Paused</source>
        <comment>the live link</comment>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <comment>%1: the time of the last update</comment>
        <translation>Mis à jour %1</translation>
    </message>
</context>
<context>
    <name>LoginController</name>
    <message>
        <source>The back office&apos;s terminal list could not be read. Please try again.</source>
        <translation>La liste des terminaux du back-office est illisible. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The back office could not list the terminals (status %1). Please try again.</source>
        <translation>Le back-office n’a pas pu lister les terminaux (statut %1). Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The back office did not answer. Please try again.</source>
        <translation>Le back-office ne répond pas. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The back office&apos;s security certificate is not trusted, so this screen can&apos;t sign in. Please tell whoever looks after it.</source>
        <translation>Le certificat de sécurité du back-office n’est pas reconnu : cet écran ne peut pas se connecter. Prévenez la personne qui s’en occupe.</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>KDS Login</source>
        <translation>Connexion KDS</translation>
    </message>
    <message>
        <source>Enter your login credentials to access</source>
        <comment>the line above the program&apos;s name</comment>
        <translation>Saisissez vos identifiants pour accéder au</translation>
    </message>
    <message>
        <source>Ravelmoor POS KDS System</source>
        <translation>Ravelmoor POS KDS System</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Enter Email ID</source>
        <translation>Saisir l’e-mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Enter Password</source>
        <translation>Saisir le mot de passe</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>Se souvenir de moi</translation>
    </message>
    <message>
        <source>Login</source>
        <comment>the button that signs in</comment>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Plain http: the password will be sent unencrypted.</source>
        <translation>http simple : le mot de passe sera envoyé en clair.</translation>
    </message>
    <message>
        <source>A remembered password is never shown</source>
        <translation>Un mot de passe mémorisé n’est jamais affiché</translation>
    </message>
    <message>
        <source>A remembered password is never shown. Clear the field to type one.</source>
        <translation>Un mot de passe mémorisé n’est jamais affiché. Videz le champ pour en saisir un.</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <source>Are You Sure You Want to Logout?</source>
        <translation>Voulez-vous vraiment vous déconnecter ?</translation>
    </message>
    <message>
        <source>1 change has not reached the back office yet. Log out anyway?</source>
        <translation>1 modification n’est pas encore arrivée au back-office. Se déconnecter quand même ?</translation>
    </message>
    <message numerus="yes">
        <source>%n changes have not reached the back office yet. Log out anyway?</source>
        <translation>
            <numerusform>%n modification n’est pas encore arrivée au back-office. Se déconnecter quand même ?</numerusform>
            <numerusform>%n modifications ne sont pas encore arrivées au back-office. Se déconnecter quand même ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
</context>
<context>
    <name>OpenAgePlot</name>
    <message>
        <source>Under 5 min</source>
        <translation>&lt; 5 min</translation>
    </message>
    <message>
        <source>5–10 min</source>
        <translation>5–10 min</translation>
    </message>
    <message>
        <source>10–15 min</source>
        <translation>10–15 min</translation>
    </message>
    <message>
        <source>15+ min</source>
        <translation>15+ min</translation>
    </message>
    <message>
        <source>Open tickets by age, now</source>
        <translation>Bons ouverts par âge, maintenant</translation>
    </message>
</context>
<context>
    <name>OrderTypePlot</name>
    <message>
        <source>Median ticket time by order type</source>
        <translation>Durée médiane par type de commande</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Médiane</translation>
    </message>
    <message>
        <source>1 ticket</source>
        <translation>1 bon</translation>
    </message>
    <message numerus="yes">
        <source>%n tickets</source>
        <translation>
            <numerusform>%n bon</numerusform>
            <numerusform>%n bons</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Outbox</name>
    <message>
        <source>item %1</source>
        <translation>plat %1</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <comment>an item and the status it is changed to</comment>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>ticket → %1</source>
        <comment>the stage a ticket is changed to</comment>
        <translation>bon → %1</translation>
    </message>
    <message>
        <source>end time</source>
        <translation>heure de fin</translation>
    </message>
    <message>
        <source>order notification</source>
        <translation>avis de commande</translation>
    </message>
    <message>
        <source>a change of kind %1</source>
        <translation>une modification de type %1</translation>
    </message>
    <message>
        <source>A ticket without an id</source>
        <translation>Un bon sans numéro</translation>
    </message>
    <message>
        <source>%1: the back office refused the change (%2)</source>
        <translation>%1 : le back-office a refusé la modification (%2)</translation>
    </message>
</context>
<context>
    <name>OutboxBadge</name>
    <message>
        <source>1 change waiting</source>
        <translation>1 modif. en attente</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting</source>
        <translation>
            <numerusform>%n modif. en attente</numerusform>
            <numerusform>%n modif. en attente</numerusform>
        </translation>
    </message>
    <message>
        <source>The disk does not take the kitchen&apos;s changes: they are sent from memory, and lost if the program stops first. Keep it running and call for help.</source>
        <translation>Le disque n’enregistre pas les modifications de la cuisine : elles partent de la mémoire et sont perdues si le programme s’arrête avant. Laissez-le tourner et appelez de l’aide.</translation>
    </message>
    <message>
        <source>A change has failed for a long time: open the list to try it again or discard it</source>
        <translation>Une modification échoue depuis longtemps : ouvrez la liste pour la réessayer ou l’abandonner</translation>
    </message>
    <message>
        <source>Changes that have not reached the back office yet</source>
        <translation>Modifications pas encore arrivées au back-office</translation>
    </message>
    <message>
        <source>Changes are not being saved</source>
        <translation>Modifications non enregistrées</translation>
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
        <translation>Modification</translation>
    </message>
    <message>
        <source>Attempts</source>
        <translation>Essais</translation>
    </message>
    <message>
        <source>Last error</source>
        <translation>Dernière erreur</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds</comment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <comment>minutes</comment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <comment>hours and minutes</comment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Changes waiting</source>
        <translation>Modifications en attente</translation>
    </message>
    <message>
        <source>Send now</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Every change has reached the back office</source>
        <translation>Toutes les modifications sont arrivées au back-office</translation>
    </message>
    <message>
        <source>, stuck</source>
        <translation>, bloquée</translation>
    </message>
    <message>
        <source>, sending</source>
        <translation>, envoi en cours</translation>
    </message>
    <message>
        <source>, next in %1</source>
        <translation>, prochain dans %1</translation>
    </message>
    <message>
        <source>, not saved</source>
        <translation>, non enregistrée</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… et %1 de plus</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Try again: %1</source>
        <translation>Réessayer : %1</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Discard: %1</source>
        <translation>Abandonner : %1</translation>
    </message>
    <message>
        <source>Discard %1?
The back office will never get it.</source>
        <translation>Abandonner %1 ?
Le back-office ne la recevra jamais.</translation>
    </message>
</context>
<context>
    <name>PickupWindow</name>
    <message>
        <source>Ravelmoor KDS pick-up</source>
        <translation>Ravelmoor KDS retrait</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Reconnexion…</translation>
    </message>
    <message>
        <source>Preparing</source>
        <comment>a column of orders still being made</comment>
        <translation>En préparation</translation>
    </message>
    <message>
        <source>Ready</source>
        <comment>a column of orders to be picked up</comment>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Sign in on the kitchen board of this computer</source>
        <translation>Connectez-vous sur l’écran cuisine de cet ordinateur</translation>
    </message>
</context>
<context>
    <name>PlotView</name>
    <message>
        <source>%.0f min</source>
        <comment>an axis label: a number of minutes, as printf writes it</comment>
        <translation>%.0f min</translation>
    </message>
</context>
<context>
    <name>ProgressSpinner</name>
    <message>
        <source>Loading</source>
        <translation>Chargement</translation>
    </message>
</context>
<context>
    <name>RememberedAccountsSheet</name>
    <message>
        <source>Delete %1</source>
        <comment>%1: an e-mail address</comment>
        <translation>Supprimer %1</translation>
    </message>
</context>
<context>
    <name>SelectTerminalPage</name>
    <message>
        <source>Select KDS Terminal</source>
        <translation>Choisir le terminal KDS</translation>
    </message>
    <message>
        <source>Login</source>
        <comment>the button that opens the chosen terminal</comment>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>KDS terminals</source>
        <translation>Terminaux KDS</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Expo — all stations</source>
        <translation>Expo — toutes les stations</translation>
    </message>
</context>
<context>
    <name>ServiceStatistics</name>
    <message>
        <source>Other</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>Dine in</source>
        <translation>Sur place</translation>
    </message>
    <message>
        <source>Take away</source>
        <translation>À emporter</translation>
    </message>
    <message>
        <source>Home delivery</source>
        <translation>Livraison</translation>
    </message>
</context>
<context>
    <name>StatsPage</name>
    <message>
        <source>Service statistics</source>
        <translation>Statistiques du service</translation>
    </message>
    <message>
        <source>the system names no documents folder</source>
        <translation>le système n’indique aucun dossier Documents</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <comment>a toast: the file written</comment>
        <translation>Enregistré : %1</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Échec de l’export : %1</translation>
    </message>
    <message>
        <source>Back to the board</source>
        <translation>Retour au tableau</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exporter CSV</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Jour précédent</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Jour suivant</translation>
    </message>
    <message>
        <source>Tickets finished</source>
        <translation>Bons terminés</translation>
    </message>
    <message>
        <source>Median ticket time</source>
        <translation>Durée médiane</translation>
    </message>
    <message>
        <source>90th percentile ticket time</source>
        <translation>Durée au 90e centile</translation>
    </message>
    <message>
        <source>Longest ticket</source>
        <translation>Bon le plus long</translation>
    </message>
    <message>
        <source>No finished tickets yet</source>
        <translation>Aucun bon terminé pour l’instant</translation>
    </message>
    <message>
        <source>1 ticket without readable times</source>
        <translation>1 bon sans heures lisibles</translation>
    </message>
    <message numerus="yes">
        <source>%n tickets without readable times</source>
        <translation>
            <numerusform>%n bon sans heures lisibles</numerusform>
            <numerusform>%n bons sans heures lisibles</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Stepper</name>
    <message>
        <source>Less %1</source>
        <comment>%1: the setting&apos;s name</comment>
        <translation>Moins : %1</translation>
    </message>
    <message>
        <source>More %1</source>
        <comment>%1: the setting&apos;s name</comment>
        <translation>Plus : %1</translation>
    </message>
</context>
<context>
    <name>TerminalLeftPanelDesign</name>
    <message>
        <source>Manage your KDS easily</source>
        <translation>Gérez votre KDS facilement</translation>
    </message>
    <message>
        <source>© %1 Ravelmoor. All rights reserved.</source>
        <translation>© %1 Ravelmoor. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>TicketIdentity</name>
    <message>
        <source>The ticket of order %1</source>
        <translation>Le bon de la commande %1</translation>
    </message>
    <message>
        <source>A ticket without an id</source>
        <translation>Un bon sans numéro</translation>
    </message>
</context>
<context>
    <name>UndoToasts</name>
    <message>
        <source>%1 was already sent</source>
        <translation>%1 a déjà été envoyé</translation>
    </message>
    <message>
        <source>The ticket</source>
        <translation>Le bon</translation>
    </message>
</context>
<context>
    <name>WireWords</name>
    <message>
        <source>Pending</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Served</source>
        <translation>Servi</translation>
    </message>
    <message>
        <source>Picked Up</source>
        <translation>Retiré</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Livré</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complet</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
</context>
</TS>
