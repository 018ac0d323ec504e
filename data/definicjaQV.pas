{ Reguły weryfikacji sprawozdań jednostek: jedna funkcja na każdą FUNKCJA słownika reguł
  (QVS_BLEDY, QVS_BLEDYPL).

  Reguła wierszowa (Z, P, ST ...) dostaje jeden tekst (spację), czyta bieżący wiersz źródła danych
  swojego typu i odpowiada '' albo 'lewa#prawa#operator#źródło'. Kwoty porównuje w całych groszach,
  więc różnica mniejsza niż pół grosza nie jest błędem; strony pisze z separatorem dziesiętnym
  ustawień systemu (FloatToStr).

  Reguła zbiorowa (D, W, RB30 ...) wpisuje zapytanie do DataModule1QV.WstawBledy.SQL.Text; każdy
  wiersz wyniku (kolumny IDSPRAW, LEWA, PRAWA, OPERATOR, STATUS, DZIAL, ROZDZIAL, PAR i ewentualnie
  OPISE) to jeden błąd. Zapytanie używa zwykłych nazw tabel (w trybie bufora program zamienia je na
  tabele BUF_), wartości dostaje wyłącznie jako parametry nazwane polami SystemTable, literały pisze
  wielkimi literami, a kwoty sumuje w całych groszach.

  Część między liniami znaczników pisze tools/funkcje_regul.py z reguł świeżej bazy; funkcje
  pomocnicze i reguły, których wyrażeń narzędzie nie rozumie, są pisane ręcznie poza nią. }

// ---- Funkcje pomocnicze reguł wierszowych (używa ich także część generowana) ----

// Kwota pola bieżącego wiersza w groszach.
function GroszePola(dane: Variant; pole: String): Integer;
begin
  Result := Round(dane.FieldByName(pole).AsFloat * 100);
end;

// Odpowiedź reguły, która nie jest spełniona: strony w złotych, źródło z reguły słownika.
function OpisBledu(lewa, prawa: Integer; op: String): String;
begin
  Result := FloatToStr(lewa / 100) + '#' + FloatToStr(prawa / 100) + '#' + op + '#';
end;

function SprawdzRowne(lewa, prawa: Integer): String;
begin
  if lewa = prawa then
    Result := ''
  else
    Result := OpisBledu(lewa, prawa, '=');
end;

function SprawdzNieMniejsze(lewa, prawa: Integer): String;
begin
  if lewa >= prawa then
    Result := ''
  else
    Result := OpisBledu(lewa, prawa, '>=');
end;

function SprawdzNieWieksze(lewa, prawa: Integer): String;
begin
  if lewa <= prawa then
    Result := ''
  else
    Result := OpisBledu(lewa, prawa, '<=');
end;

// Kwota kolumny w całych groszach, w SQL obu silników baz.
function GroszeSql(kolumna: String): String;
begin
  Result := 'CAST(ROUND(COALESCE(' + kolumna + ', 0) * 100, 0) AS BIGINT)';
end;

// Odczyty z bazy zapamiętane na czas jednego przebiegu wierszowego: reguły pytają o to samo dla
// każdego wiersza, a baza w trakcie przebiegu się nie zmienia. Numer przebiegu daje program w polu
// Przebieg tablicy SystemTable (0 poza przebiegiem: wtedy nic nie jest zapamiętywane). Pamięć to
// '|klucz=wartość|...'; klucze i wartości nie zawierają znaków '|' ani '='.
var
  PamiecPrzebiegu: Integer = 0;
  Pamiec: String = '';

// Wartość zapamiętana w bieżącym przebiegu pod kluczem, '' gdy jej nie ma.
function Zapamietana(klucz: String): String;
var
  przebieg, k: Integer;
  reszta: String;
begin
  Result := '';
  przebieg := DataModule1QV.SystemTable.FieldByName('Przebieg').AsInteger;
  if przebieg <> PamiecPrzebiegu then
  begin
    PamiecPrzebiegu := przebieg;
    Pamiec := '|';
  end;
  if przebieg = 0 then
    Exit;
  k := Pos('|' + klucz + '=', Pamiec);
  if k = 0 then
    Exit;
  reszta := Copy(Pamiec, k + Length(klucz) + 2, Length(Pamiec));
  Result := Copy(reszta, 1, Pos('|', reszta) - 1);
end;

// Zapamiętuje niepustą wartość do końca bieżącego przebiegu (zawsze po Zapamietana tego klucza).
procedure Zapamietaj(klucz, wartosc: String);
begin
  if PamiecPrzebiegu <> 0 then
    Pamiec := Pamiec + klucz + '=' + wartosc + '|';
end;

// Czy jednostka nadzorująca wiersza jest gminą górniczą w jego okresie (GMINAG z VEKOBS; puste
// liczy się jak 0).
function GminaGornicza(w: Variant): Boolean;
var
  klucz, znane: String;
begin
  klucz := 'G' + w.FieldByName('ID_VEK').AsString + ',' + w.FieldByName('ROK').AsString + ',' +
    w.FieldByName('KWARTAL').AsString;
  znane := Zapamietana(klucz);
  if znane <> '' then
  begin
    Result := znane = '1';
    Exit;
  end;
  Result := False;
  with DataModule1QV.Test do
  begin
    Close;
    SQL.Text := 'SELECT GMINAG FROM VEKOBS WHERE ID_VEK = :ID_VEK AND ROK = :ROK AND OKRES = :OKRES';
    ParamByName('ID_VEK').AsInteger := w.FieldByName('ID_VEK').AsInteger;
    ParamByName('ROK').AsString := w.FieldByName('ROK').AsString;
    ParamByName('OKRES').AsString := w.FieldByName('KWARTAL').AsString;
    Open;
    if not Eof then
      Result := StrToIntDef(Trim(FieldByName('GMINAG').AsString), 0) <> 0;
    Close;
  end;
  if Result then
    Zapamietaj(klucz, '1')
  else
    Zapamietaj(klucz, '0');
end;

// Kwotę może wykazać tylko gmina górnicza: IIF[GminaG=0;0;X].
function SprawdzTylkoGminaGornicza(w: Variant; kwota: Integer): String;
begin
  Result := '';
  if kwota <> 0 then
    if not GminaGornicza(w) then
      Result := OpisBledu(kwota, 0, '=');
end;

// Suma kolumny wierszy pozycji (STATUS '0') paragrafu w bieżącym Rb-27S jednostki wiersza za jego
// okres, w groszach; rozdziały: lista kodów oddzielonych przecinkami, pusta to wszystkie.
function SumaDochodow(w: Variant; rozdzialy, par, kolumna: String): Integer;
var
  idSpraw, n, k: Integer;
  reszta, warunek, kluczSprawozdania, kluczSumy, znane: String;
begin
  Result := 0;
  kluczSprawozdania := 'D' + w.FieldByName('ID_VEK').AsString + ',' + w.FieldByName('ID_QV').AsString + ',' +
    w.FieldByName('ROK').AsString + ',' + w.FieldByName('KWARTAL').AsString;
  znane := Zapamietana(kluczSprawozdania);
  if znane = 'BRAK' then
    Exit;
  if znane <> '' then
    idSpraw := StrToInt(znane)
  else
  with DataModule1QV.Wybierz_Aktualny do
  begin
    Close;
    ParamByName('TYPSPR').AsString := 'D';
    ParamByName('ID_VEK').AsInteger := w.FieldByName('ID_VEK').AsInteger;
    ParamByName('ID_QV').AsInteger := w.FieldByName('ID_QV').AsInteger;
    ParamByName('ROK').AsString := w.FieldByName('ROK').AsString;
    ParamByName('OKRES').AsString := w.FieldByName('KWARTAL').AsString;
    Open;
    if Eof then
    begin
      Close;
      Zapamietaj(kluczSprawozdania, 'BRAK');
      Exit;
    end;
    idSpraw := FieldByName('IDSPRAW').AsInteger;
    Close;
    Zapamietaj(kluczSprawozdania, IntToStr(idSpraw));
  end;
  kluczSumy := 'S' + IntToStr(idSpraw) + ',' + rozdzialy + ',' + par + ',' + kolumna;
  znane := Zapamietana(kluczSumy);
  if znane <> '' then
  begin
    Result := StrToInt(znane);
    Exit;
  end;
  warunek := '';
  n := 0;
  reszta := rozdzialy;
  while reszta <> '' do
  begin
    k := Pos(',', reszta);
    if k = 0 then
      k := Length(reszta) + 1;
    n := n + 1;
    if warunek <> '' then
      warunek := warunek + ', ';
    warunek := warunek + ':ROZDZIAL' + IntToStr(n);
    reszta := Copy(reszta, k + 1, Length(reszta));
  end;
  with DataModule1QV.Test do
  begin
    Close;
    SQL.Text := 'SELECT SUM(' + GroszeSql(kolumna) + ') AS GROSZE FROM QVD2 ' +
      'WHERE IDSPRAW = :IDSPRAW AND STATUS = ''0'' AND PAR = :PAR';
    if warunek <> '' then
      SQL.Text := SQL.Text + ' AND ROZDZIAL IN (' + warunek + ')';
    ParamByName('IDSPRAW').AsInteger := idSpraw;
    ParamByName('PAR').AsString := par;
    n := 0;
    reszta := rozdzialy;
    while reszta <> '' do
    begin
      k := Pos(',', reszta);
      if k = 0 then
        k := Length(reszta) + 1;
      n := n + 1;
      ParamByName('ROZDZIAL' + IntToStr(n)).AsString := Trim(Copy(reszta, 1, k - 1));
      reszta := Copy(reszta, k + 1, Length(reszta));
    end;
    Open;
    if not FieldByName('GROSZE').IsNull then
      Result := Round(FieldByName('GROSZE').AsFloat);
    Close;
  end;
  Zapamietaj(kluczSumy, IntToStr(Result));
end;

// ---- Reguły pisane ręcznie ----

// ST 0 ROG: III=I+II (ogółem = środki jednostki samorządu + środki jednostek budżetowych).
function ST_SUM_III(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.ST.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'ROG'), GroszePola(w, 'RVEK') + GroszePola(w, 'RQV'));
end;

// Błąd, gdy kwota jednego wiersza stałego Rb-30 różni się od kwoty drugiego (brak wiersza liczy
// się jako 0).
function PorownanieWierszyRB30(kodL, parL, kolumnaL, kodP, parP, kolumnaP: String): String;
begin
  Result :=
    'SELECT H.IDSPRAW AS IDSPRAW, ' +
    'CAST(COALESCE(L.GROSZE, 0) AS DOUBLE PRECISION) / 100 AS LEWA, ' +
    'CAST(COALESCE(P.GROSZE, 0) AS DOUBLE PRECISION) / 100 AS PRAWA, ' +
    '''='' AS OPERATOR, ''0'' AS STATUS, '''' AS DZIAL, '''' AS ROZDZIAL, ''' + kodL + parL + ''' AS PAR ' +
    'FROM QVSPRAWOZD H ' +
    'LEFT JOIN (SELECT IDSPRAW, SUM(' + GroszeSql(kolumnaL) + ') AS GROSZE FROM QVRB30 ' +
    'WHERE IDSPRAW = :IDSPRAW AND KOD = ''' + kodL + ''' AND PAR = ''' + parL + ''' GROUP BY IDSPRAW) L ' +
    'ON L.IDSPRAW = H.IDSPRAW ' +
    'LEFT JOIN (SELECT IDSPRAW, SUM(' + GroszeSql(kolumnaP) + ') AS GROSZE FROM QVRB30 ' +
    'WHERE IDSPRAW = :IDSPRAW AND KOD = ''' + kodP + ''' AND PAR = ''' + parP + ''' GROUP BY IDSPRAW) P ' +
    'ON P.IDSPRAW = H.IDSPRAW ' +
    'WHERE H.IDSPRAW = :IDSPRAW AND COALESCE(L.GROSZE, 0) <> COALESCE(P.GROSZE, 0)';
end;

// RB30 5500 K110: K110R4<>W070R1 (środki obrotowe netto na początek okresu z części A i C).
function RB30_K110_6: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := PorownanieWierszyRB30('K', '110', 'R4', 'W', '070', 'R1');
end;

// RB30 5800 P130: P130R4<>W070R4 (środki obrotowe netto na koniec okresu z części B i C).
function RB30_P130_6: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := PorownanieWierszyRB30('P', '130', 'R4', 'W', '070', 'R4');
end;

// W 7095 R1: R1>=R4+R10+R11 w wierszach pozycji (ostrzeżenie).
function W_R1vsR4R10R11_2010: String;
var prawa: String;
begin
  prawa := GroszeSql('T.R4') + ' + ' + GroszeSql('T.R10') + ' + ' + GroszeSql('T.R11');
  DataModule1QV.WstawBledy.SQL.Text :=
    'SELECT T.IDSPRAW AS IDSPRAW, ' +
    'CAST(' + GroszeSql('T.R1') + ' AS DOUBLE PRECISION) / 100 AS LEWA, ' +
    'CAST(' + prawa + ' AS DOUBLE PRECISION) / 100 AS PRAWA, ' +
    '''>='' AS OPERATOR, T.STATUS AS STATUS, T.DZIAL AS DZIAL, T.ROZDZIAL AS ROZDZIAL, ' +
    'T.PAR || COALESCE(T.PAR4, '''') AS PAR ' +
    'FROM QVW2 T ' +
    'WHERE T.IDSPRAW = :IDSPRAW AND T.STATUS = ''0'' AND ' + GroszeSql('T.R1') + ' < ' + prawa;
end;

// ---- Reguły międzysprawozdaniowe zestawienia zmian w funduszu ----

// Mapa ról na pozycje słowników (S_SPRPOZ dla FJ i ZS, S_BILANSPOZ dla BILJ), po wszystkich
// układach: do 2008-09-30, od 2008-10-01, od 2011, od 2012-10-01 i od 2018. Sprawozdanie ma wiersze
// tylko pozycji ważnych w swoim okresie, więc rola znaczy w nim pozycję swojego układu; rola, której
// układ okresu nie ma, nie daje wiersza i błędu. Opis mapy: data/seed/README.md ("Role positions of
// the cross-statement rules").
function PozycjeRoli(rola: String): String;
begin
  Result := '';
  if rola = 'BO' then Result := '45, 343, 412'
  else if rola = 'ZWI' then Result := '46, 316, 382'
  else if rola = 'ZWI_1' then Result := '47, 317, 383'
  else if rola = 'ZWI_2' then Result := '48, 318, 384'
  else if rola = 'ZMN' then Result := '53, 326, 393, 427'
  else if rola = 'ZMN_1' then Result := '54, 327, 394, 428'
  else if rola = 'ZMN_2' then Result := '55, 328, 395, 429'
  else if rola = 'ZMN_5' then Result := '58, 331'
  else if rola = 'BZ' then Result := '66, 337, 379'
  else if rola = 'WYNIK' then Result := '62, 338, 378'
  else if rola = 'ZYSK' then Result := '63, 339, 403'
  else if rola = 'STRATA' then Result := '64, 340, 404'
  else if rola = 'NADWYZKA' then Result := '65, 341, 380, 437'
  else if rola = 'FUNDUSZ' then Result := '67, 342, 381, 493'
  else if rola = 'A.I' then Result := '18'
  else if rola = 'A.II' then Result := '19'
  else if rola = 'A.II.1' then Result := '99, 240'
  else if rola = 'A.II.2' then Result := '100, 241'
  else if rola = 'A.III' then Result := '94, 263'
  else if rola = 'A.IV' then Result := '95'
  else if rola = 'D.III' then Result := '24'
  else if rola = 'N' then Result := '44, 491';
end;

// Tabela wierszy sprawozdania typu.
function TabelaTypu(typ: String): String;
begin
  if typ = 'FJ' then Result := 'QVFJ'
  else if typ = 'ZS' then Result := 'QVZS'
  else if typ = 'BILJ' then Result := 'QVBILJ'
  else if typ = 'D' then Result := 'QVD2'
  else Result := 'QVW2';
end;

// Warunek wierszy pozycji roli w tabeli typu.
function WarunekRoli(typ, rola: String): String;
begin
  if typ = 'BILJ' then
    Result := 'T.ID_S_BILPOZ IN (' + PozycjeRoli(rola) + ')'
  else
    Result := 'T.ID_S_SPRPO IN (' + PozycjeRoli(rola) + ')';
end;

// Warunek wierszy pozycji, których rodzicem w słowniku jest pozycja roli (wiersze szczegółowe,
// bez własnej pozycji słownika, do nich nie należą).
function WarunekSkladowych(rola: String): String;
begin
  Result := 'T.ID_S_SPRPO IN (SELECT S.ID_S_SPRPO FROM S_SPRPOZ S WHERE S.PARENT IN (' + PozycjeRoli(rola) + '))';
end;

// Zapytanie jednej strony porównania: IDSPRAW i GROSZE sprawozdań typu. Strona to suma ról ze
// znakami ('BO+ZWI-ZMN'), 'SUMA(rola)' (wiersze pozycji, których rodzicem w słowniku jest pozycja
// roli) albo 'R4' (suma kolumny wierszy pozycji, STATUS '0', Rb-27S lub Rb-28S). Strona istnieje,
// gdy sprawozdanie ma wiersz każdego składnika; kwoty sumowane są w całych groszach.
// sprawozdania to zapytanie o IDSPRAW sprawozdań, które porównanie złącza: wiersze strony są
// złączane z nim po IDSPRAW, więc oba silniki czytają je indeksem tylko dla tych sprawozdań (warunek
// T.IDSPRAW IN (podzapytanie) serwer sprawdza wiersz po wierszu całej tabeli, wszystkich jednostek).
function StronaPorownania(typ, strona, kolumna, sprawozdania: String): String;
var
  reszta, skladnik, warunek, suma, obecnosc, wszystkie: String;
  znak, n, k, kMinus: Integer;
begin
  if strona = 'R4' then
  begin
    Result := 'SELECT T.IDSPRAW AS IDSPRAW, SUM(' + GroszeSql('T.R4') + ') AS GROSZE FROM (' + sprawozdania + ') W ' +
      'INNER JOIN ' + TabelaTypu(typ) + ' T ON T.IDSPRAW = W.IDSPRAW WHERE T.STATUS = ''0'' GROUP BY T.IDSPRAW';
    Exit;
  end;
  suma := '';
  obecnosc := '';
  wszystkie := '';
  n := 0;
  reszta := strona;
  while reszta <> '' do
  begin
    znak := 1;
    if Copy(reszta, 1, 1) = '-' then
      znak := -1;
    if (Copy(reszta, 1, 1) = '-') or (Copy(reszta, 1, 1) = '+') then
      reszta := Copy(reszta, 2, Length(reszta));
    k := Pos('+', reszta);
    kMinus := Pos('-', reszta);
    if (kMinus > 0) and ((k = 0) or (kMinus < k)) then
      k := kMinus;
    if k = 0 then
      k := Length(reszta) + 1;
    skladnik := Copy(reszta, 1, k - 1);
    reszta := Copy(reszta, k, Length(reszta));
    n := n + 1;
    if Copy(skladnik, 1, 5) = 'SUMA(' then
      warunek := WarunekSkladowych(Copy(skladnik, 6, Length(skladnik) - 6))
    else
      warunek := WarunekRoli(typ, skladnik);
    if znak < 0 then
      suma := suma + ' WHEN ' + warunek + ' THEN 0 - ' + GroszeSql('T.' + kolumna)
    else
      suma := suma + ' WHEN ' + warunek + ' THEN ' + GroszeSql('T.' + kolumna);
    obecnosc := obecnosc + ' WHEN ' + warunek + ' THEN ' + IntToStr(n);
    if wszystkie <> '' then
      wszystkie := wszystkie + ' OR ';
    wszystkie := wszystkie + warunek;
  end;
  Result := 'SELECT T.IDSPRAW AS IDSPRAW, SUM(CASE' + suma + ' ELSE 0 END) AS GROSZE FROM (' + sprawozdania + ') W ' +
    'INNER JOIN ' + TabelaTypu(typ) + ' T ON T.IDSPRAW = W.IDSPRAW WHERE (' + wszystkie + ') GROUP BY T.IDSPRAW HAVING COUNT(DISTINCT CASE' + obecnosc + ' END) = ' + IntToStr(n);
end;

// Porównanie dwóch stron w groszach: lewa w sprawdzanym sprawozdaniu, prawa w bieżącej wersji
// sprawozdania typDrugi tej samej jednostki za ten sam rok i okres (pusty typDrugi: w tym samym
// sprawozdaniu). Bez drugiego sprawozdania, przy samym zarezerwowanym miejscu (WERSJA -1) i gdy
// któraś strona nie ma swoich wierszy błędu nie ma.
function PorownanieStron(typ, lewa, kolumnaL, typDrugi, prawa, kolumnaP: String): String;
var drugie, wlasne, zgodnaWersja: String;
begin
  wlasne := 'SELECT H.IDSPRAW AS IDSPRAW FROM QVSPRAWOZD H WHERE H.IDSPRAW = :IDSPRAW';
  // Bieżąca wersja sprawozdania typDrugi tej samej jednostki, roku i okresu co sprawdzane.
  zgodnaWersja := 'QVSPRAWAKT A ON A.ID_QV = H.ID_QV AND A.ID_VEK = H.ID_VEK AND A.ROK = H.ROK ' +
    'AND A.OKRES = H.OKRES AND A.OKRES2 = H.OKRES2 AND A.TYPSPR = ''' + typDrugi + ''' AND A.WERSJA > -1';
  if typDrugi = '' then
    drugie := 'INNER JOIN (' + StronaPorownania(typ, prawa, kolumnaP, wlasne) + ') P ON P.IDSPRAW = H.IDSPRAW '
  else
    // Druga strona liczona tylko dla tej wersji: bez tego warunku zapytanie sumowałoby
    // sprawozdania typDrugi wszystkich jednostek, by złączyć jeden ich wiersz.
    drugie := 'INNER JOIN ' + zgodnaWersja + ' ' +
      'INNER JOIN (' + StronaPorownania(typDrugi, prawa, kolumnaP,
        'SELECT DISTINCT A.IDSPRAW AS IDSPRAW FROM QVSPRAWOZD H INNER JOIN ' + zgodnaWersja +
        ' WHERE H.IDSPRAW = :IDSPRAW') + ') P ON P.IDSPRAW = A.IDSPRAW ';
  DataModule1QV.WstawBledy.SQL.Text :=
    'SELECT H.IDSPRAW AS IDSPRAW, ' +
    'CAST(L.GROSZE AS DOUBLE PRECISION) / 100 AS LEWA, ' +
    'CAST(P.GROSZE AS DOUBLE PRECISION) / 100 AS PRAWA, ' +
    '''='' AS OPERATOR, ''0'' AS STATUS, '''' AS DZIAL, '''' AS ROZDZIAL, '''' AS PAR ' +
    'FROM QVSPRAWOZD H ' +
    'INNER JOIN (' + StronaPorownania(typ, lewa, kolumnaL, wlasne) + ') L ON L.IDSPRAW = H.IDSPRAW ' +
    drugie +
    'WHERE H.IDSPRAW = :IDSPRAW AND L.GROSZE <> P.GROSZE';
  Result := '';
end;

// Wynik netto rachunku zysków i strat ("N") wobec wyniku finansowego netto bilansu jednostki ("A.II").

// ZS 10 CURR: N=A.II (zysk netto roku bieżącego wobec stanu na koniec roku w bilansie).
function ZS_N_BILJ_A_II_CURR: String;
begin
  Result := PorownanieStron('ZS', 'N', 'CURR', 'BILJ', 'A.II', 'SKON');
end;

// ZS 10 PREV: N=A.II (zysk netto roku poprzedniego wobec stanu na początek roku w bilansie).
function ZS_N_BILJ_A_II_PREV: String;
begin
  Result := PorownanieStron('ZS', 'N', 'PREV', 'BILJ', 'A.II', 'SPOCZ');
end;

// BILJ 2010 SKON: A.II=N (stan na koniec roku wobec zysku netto roku bieżącego).
function BILJ_A_II_ZS_N_CURR: String;
begin
  Result := PorownanieStron('BILJ', 'A.II', 'SKON', 'ZS', 'N', 'CURR');
end;

// BILJ 2010 SPOCZ: A.II=N (stan na początek roku wobec zysku netto roku poprzedniego).
function BILJ_A_II_ZS_N_PREV: String;
begin
  Result := PorownanieStron('BILJ', 'A.II', 'SPOCZ', 'ZS', 'N', 'PREV');
end;

// ---- Reguły zestawienia zmian w funduszu wobec bilansu, rachunku zysków i strat, Rb-27S i Rb-28S ----

// FJ CURR: BO=A.I (fundusz na początek okresu wobec funduszu jednostki na początek roku).
function FJ_I_BILJ_A_I: String;
begin
  Result := PorownanieStron('FJ', 'BO', 'CURR', 'BILJ', 'A.I', 'SPOCZ');
end;

// FJ CURR: 1.1=A.II.1.1 (zysk bilansowy za rok ubiegły wobec zysku netto na początek roku).
function FJ_1_1_BILJ_A_II_1_1: String;
begin
  Result := PorownanieStron('FJ', 'ZWI_1', 'CURR', 'BILJ', 'A.II.1', 'SPOCZ');
end;

// FJ CURR: 2.1=A.II.1.2 (strata za rok ubiegły wobec straty netto na początek roku).
function FJ_2_1_BILJ_A_II_1_2: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_1', 'CURR', 'BILJ', 'A.II.2', 'SPOCZ');
end;

// FJ CURR: 3.a=A.II.1.1 (zysk netto roku bieżącego wobec stanu na koniec roku).
function FJ_3a_BILJ_A_II_1_1: String;
begin
  Result := PorownanieStron('FJ', 'ZYSK', 'CURR', 'BILJ', 'A.II.1', 'SKON');
end;

// FJ PREV: 3.a{p}=A.II.1.1{p}.
function FJ_3a_PREV_BILJ_A_II_1_1: String;
begin
  Result := PorownanieStron('FJ', 'ZYSK', 'PREV', 'BILJ', 'A.II.1', 'SPOCZ');
end;

// FJ PREV: 3.a{p}=A.II.1.1{p}.
function FJp_3a_BILJ_A_II_1_1: String;
begin
  Result := PorownanieStron('FJ', 'ZYSK', 'PREV', 'BILJ', 'A.II.1', 'SPOCZ');
end;

// FJ CURR: 3.b=A.II.1.2.
function FJ_3b_BILJ_A_II_1_2: String;
begin
  Result := PorownanieStron('FJ', 'STRATA', 'CURR', 'BILJ', 'A.II.2', 'SKON');
end;

// FJ PREV: 3.b{p}=A.II.1.2{p}.
function FJ_3b_PREV_BILJ_A_II_1_2: String;
begin
  Result := PorownanieStron('FJ', 'STRATA', 'PREV', 'BILJ', 'A.II.2', 'SPOCZ');
end;

// FJ PREV: 3.b{p}=A.II.1.2{p}.
function FJp_3b_BILJ_A_II_1_2: String;
begin
  Result := PorownanieStron('FJ', 'STRATA', 'PREV', 'BILJ', 'A.II.2', 'SPOCZ');
end;

// FJ CURR: 3.c)=A.III lub A.IV (suma A.III i A.IV).
function FJ_3c_BILJ_A_III_IV: String;
begin
  Result := PorownanieStron('FJ', 'NADWYZKA', 'CURR', 'BILJ', 'A.III+A.IV', 'SKON');
end;

// FJ CURR: BZ=A.I.
function FJ_BZ_BILJ_A_I: String;
begin
  Result := PorownanieStron('FJ', 'BZ', 'CURR', 'BILJ', 'A.I', 'SKON');
end;

// FJ PREV: BZ{p}=A.I{p}.
function FJ_II_PREV_BILJ_A_I: String;
begin
  Result := PorownanieStron('FJ', 'BZ', 'PREV', 'BILJ', 'A.I', 'SPOCZ');
end;

// FJ CURR: I.2.5=D.III (pokrycie amortyzacji).
function FJ_I_2_5_ZS_D_III: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_5', 'CURR', 'ZS', 'D.III', 'CURR');
end;

// FJ PREV: I.2.5{p}=D.III{p}.
function FJp_I_2_5_ZS_D_III: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_5', 'PREV', 'ZS', 'D.III', 'PREV');
end;

// FJ CURR: I.3=N (wynik netto wobec zysku (straty) netto).
function FJ_I_3_ZS_N: String;
begin
  Result := PorownanieStron('FJ', 'WYNIK', 'CURR', 'ZS', 'N', 'CURR');
end;

// FJ CURR: I.1.2=Suma Rb28-S.R4.
function FJ_I_1_2_W_R4: String;
begin
  Result := PorownanieStron('FJ', 'ZWI_2', 'CURR', 'W', 'R4', 'R4');
end;

// FJ CURR: I.2.2=Suma Rb27-S.R4.
function FJ_I_2_2_D_R4: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_2', 'CURR', 'D', 'R4', 'R4');
end;

// FJ CURR: I=A.I (fundusz na początek okresu wobec funduszu jednostki na początek roku).
function FJ8_I_BILJ_A_I: String;
begin
  Result := PorownanieStron('FJ', 'BO', 'CURR', 'BILJ', 'A.I', 'SPOCZ');
end;

// FJ CURR: II.1=A.II.1.1 (zysk bilansowy za rok ubiegły wobec zysku netto na początek roku).
function FJ8_II1_BILJ_A_II1_1: String;
begin
  Result := PorownanieStron('FJ', 'ZWI_1', 'CURR', 'BILJ', 'A.II.1', 'SPOCZ');
end;

// FJ CURR: II.2=Suma Rb28-S.R4.
function FJ8_II_2_W_R4: String;
begin
  Result := PorownanieStron('FJ', 'ZWI_2', 'CURR', 'W', 'R4', 'R4');
end;

// FJ CURR: III.1=A.II.1.2 (strata za rok ubiegły wobec straty netto na początek roku).
function FJ8_III1_BILJ_AII1_2: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_1', 'CURR', 'BILJ', 'A.II.2', 'SPOCZ');
end;

// FJ CURR: III.2=Suma Rb27-S.R4.
function FJ8_III2_D_R4: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_2', 'CURR', 'D', 'R4', 'R4');
end;

// FJ CURR: III.5=D.III.
function FJ8_III_5_ZS_D_III: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_5', 'CURR', 'ZS', 'D.III', 'CURR');
end;

// FJ PREV: III.5{p}=D.III{p}.
function FJ8p_III_5_ZS_D_III: String;
begin
  Result := PorownanieStron('FJ', 'ZMN_5', 'PREV', 'ZS', 'D.III', 'PREV');
end;

// FJ CURR: V=N.
function FJ8_V_ZS_N: String;
begin
  Result := PorownanieStron('FJ', 'WYNIK', 'CURR', 'ZS', 'N', 'CURR');
end;

// FJ CURR: V.1=A.II.1.1.
function FJ8_V1_BILJ_A_II_1_1: String;
begin
  Result := PorownanieStron('FJ', 'ZYSK', 'CURR', 'BILJ', 'A.II.1', 'SKON');
end;

// FJ PREV: V.1p=A.II.1.1p.
function FJ8p_V1_BILJ_A_II1_1: String;
begin
  Result := PorownanieStron('FJ', 'ZYSK', 'PREV', 'BILJ', 'A.II.1', 'SPOCZ');
end;

// FJ CURR: V.2=A.II.1.2.
function FJ8_V2_BILJ_A_II_1_2: String;
begin
  Result := PorownanieStron('FJ', 'STRATA', 'CURR', 'BILJ', 'A.II.2', 'SKON');
end;

// FJ PREV: V.2p=A.II.1.2p.
function FJ8p_V2_BILJ_A_II1_2: String;
begin
  Result := PorownanieStron('FJ', 'STRATA', 'PREV', 'BILJ', 'A.II.2', 'SPOCZ');
end;

// FJ CURR: IV BZ=A.I.
function FJ8_IV_BILJ_A_I: String;
begin
  Result := PorownanieStron('FJ', 'BZ', 'CURR', 'BILJ', 'A.I', 'SKON');
end;

// FJ PREV: IVp BZ=A.Ip.
function FJ8p_IV_BILJ_A_I: String;
begin
  Result := PorownanieStron('FJ', 'BZ', 'PREV', 'BILJ', 'A.I', 'SPOCZ');
end;

// FJ PREV: II=II.1+...+II.9 (zwiększenia wobec ich składowych).
function FJ8_II_PREV_SUM: String;
begin
  Result := PorownanieStron('FJ', 'ZWI', 'PREV', '', 'SUMA(ZWI)', 'PREV');
end;

// FJ CURR: II=II.1+...+II.9.
function FJ8_II_CURR_SUM: String;
begin
  Result := PorownanieStron('FJ', 'ZWI', 'CURR', '', 'SUMA(ZWI)', 'CURR');
end;

// FJ PREV: III=III.1+...+III.10 (zmniejszenia wobec ich składowych).
function FJ8_III_PREV_SUM: String;
begin
  Result := PorownanieStron('FJ', 'ZMN', 'PREV', '', 'SUMA(ZMN)', 'PREV');
end;

// FJ CURR: III=III.1+...+III.10.
function FJ8_III_CURR_SUM: String;
begin
  Result := PorownanieStron('FJ', 'ZMN', 'CURR', '', 'SUMA(ZMN)', 'CURR');
end;

// FJ PREV: IV=I+II-III.
function FJ8_IV_PREV_SUM: String;
begin
  Result := PorownanieStron('FJ', 'BZ', 'PREV', '', 'BO+ZWI-ZMN', 'PREV');
end;

// FJ CURR: IV=I+II-III.
function FJ8_IV_CURR_SUM: String;
begin
  Result := PorownanieStron('FJ', 'BZ', 'CURR', '', 'BO+ZWI-ZMN', 'CURR');
end;

// FJ PREV: VII=IV-V-VI.
function FJ8_VII_PREV_SUM: String;
begin
  Result := PorownanieStron('FJ', 'FUNDUSZ', 'PREV', '', 'BZ-WYNIK-NADWYZKA', 'PREV');
end;

// FJ CURR: VII=IV-V-VI.
function FJ8_VII_CURR_SUM: String;
begin
  Result := PorownanieStron('FJ', 'FUNDUSZ', 'CURR', '', 'BZ-WYNIK-NADWYZKA', 'CURR');
end;

// BILJ SPOCZ: A.I.=I. (stan na początek roku wobec BO).
function BILJ_A_I_FJ_I: String;
begin
  Result := PorownanieStron('BILJ', 'A.I', 'SPOCZ', 'FJ', 'BO', 'CURR');
end;

// BILJ SPOCZ: A.II.1.1=1.1.
function BILJ_A_II_1_1_FJ_I_I: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.1', 'SPOCZ', 'FJ', 'ZWI_1', 'CURR');
end;

// BILJ SPOCZ: A.II.1.2=2.1.
function BILJ_A_II_1_2_FJ_2_I: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.2', 'SPOCZ', 'FJ', 'ZMN_1', 'CURR');
end;

// BILJ SKON: A.II.1.1=3.a.
function BILJ_A_II_1_1_FJ_3a: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.1', 'SKON', 'FJ', 'ZYSK', 'CURR');
end;

// BILJ SPOCZ: A.II.1.1{p}=3.a{p}.
function BILJ_A_II_1_1_FJ_3a_PREV: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.1', 'SPOCZ', 'FJ', 'ZYSK', 'PREV');
end;

// BILJ SPOCZ: A.II.1.1{p}=3.a{p}.
function BILJp_A_II_1_1_FJ_3a: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.1', 'SPOCZ', 'FJ', 'ZYSK', 'PREV');
end;

// BILJ SKON: A.II.1.2=3.b.
function BILJ_A_II_1_2_FJ_3b: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.2', 'SKON', 'FJ', 'STRATA', 'CURR');
end;

// BILJ SPOCZ: A.II.1.2{p}=3.b{p}.
function BILJ_A_II_1_2_FJ_3b_PREV: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.2', 'SPOCZ', 'FJ', 'STRATA', 'PREV');
end;

// BILJ SPOCZ: A.II.1.2{p}=3.b{p}.
function BILJp_A_II_1_2_FJ_3b: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.2', 'SPOCZ', 'FJ', 'STRATA', 'PREV');
end;

// BILJ SKON: A.III lub A.IV=3.c (suma A.III i A.IV).
function BILJ_A_III_IV_FJ_3c: String;
begin
  Result := PorownanieStron('BILJ', 'A.III+A.IV', 'SKON', 'FJ', 'NADWYZKA', 'CURR');
end;

// BILJ SKON: A.I.=II. (BZ).
function BILJ_A_I_FJ_II: String;
begin
  Result := PorownanieStron('BILJ', 'A.I', 'SKON', 'FJ', 'BZ', 'CURR');
end;

// BILJ SPOCZ: A.I.{p}=II.{p}.
function BILJ_A_I_FJ_II_PREV: String;
begin
  Result := PorownanieStron('BILJ', 'A.I', 'SPOCZ', 'FJ', 'BZ', 'PREV');
end;

// BILJ SPOCZ: A.I.=I..
function BILJ8_A_I_FJ_I: String;
begin
  Result := PorownanieStron('BILJ', 'A.I', 'SPOCZ', 'FJ', 'BO', 'CURR');
end;

// BILJ SPOCZ: A.II.1.1=II.1.
function BILJ8_A_II1_1_FJ_II1: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.1', 'SPOCZ', 'FJ', 'ZWI_1', 'CURR');
end;

// BILJ SPOCZ: A.II.1.2=III.1.
function BILJ8_AII1_2_FJ_III1: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.2', 'SPOCZ', 'FJ', 'ZMN_1', 'CURR');
end;

// BILJ SKON: A.II.1.1=V.1.
function BILJ8_A_II1_1_FJ_V1: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.1', 'SKON', 'FJ', 'ZYSK', 'CURR');
end;

// BILJ SPOCZ: A.II.1.1p=V.1p.
function BILJ8p_A_II1_1_FJ_V1: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.1', 'SPOCZ', 'FJ', 'ZYSK', 'PREV');
end;

// BILJ SKON: A.II.1.2=V.2.
function BILJ8_A_II1_2_FJ_V2: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.2', 'SKON', 'FJ', 'STRATA', 'CURR');
end;

// BILJ SPOCZ: A.II.1.2p=V.2p.
function BILJ8p_A_II1_2_FJ_V2: String;
begin
  Result := PorownanieStron('BILJ', 'A.II.2', 'SPOCZ', 'FJ', 'STRATA', 'PREV');
end;

// BILJ SKON: A.I.=IV..
function BILJ8_A_I_FJ_IV: String;
begin
  Result := PorownanieStron('BILJ', 'A.I', 'SKON', 'FJ', 'BZ', 'CURR');
end;

// BILJ SPOCZ: A.I.p=IV.p.
function BILJ8p_A_I_FJ_IV: String;
begin
  Result := PorownanieStron('BILJ', 'A.I', 'SPOCZ', 'FJ', 'BZ', 'PREV');
end;

// ZS CURR: D.III=I.2.5.
function ZS_D_III_FJ_I_2_5: String;
begin
  Result := PorownanieStron('ZS', 'D.III', 'CURR', 'FJ', 'ZMN_5', 'CURR');
end;

// ZS PREV: D.III{p}=I.2.5{p}.
function ZSp_D_III_FJ_I_2_5: String;
begin
  Result := PorownanieStron('ZS', 'D.III', 'PREV', 'FJ', 'ZMN_5', 'PREV');
end;

// ZS CURR: N=I.3.
function ZS_N_FJ_I_3: String;
begin
  Result := PorownanieStron('ZS', 'N', 'CURR', 'FJ', 'WYNIK', 'CURR');
end;

// ZS CURR: D.III=III.5.
function ZS8_D_III_FJ_III5: String;
begin
  Result := PorownanieStron('ZS', 'D.III', 'CURR', 'FJ', 'ZMN_5', 'CURR');
end;

// ZS PREV: D.IIIp=III.5p.
function ZS8p_D_III_FJ_III5: String;
begin
  Result := PorownanieStron('ZS', 'D.III', 'PREV', 'FJ', 'ZMN_5', 'PREV');
end;

// ZS CURR: N=V.
function ZS8_N_FJ_V: String;
begin
  Result := PorownanieStron('ZS', 'N', 'CURR', 'FJ', 'WYNIK', 'CURR');
end;

// D R4: R4=I.2.2 (suma dochodów wykonanych).
function D_R4_FJ_I_2_2: String;
begin
  Result := PorownanieStron('D', 'R4', 'R4', 'FJ', 'ZMN_2', 'CURR');
end;

// D R4: R4=III.2.
function D8_R4_FJ_III2: String;
begin
  Result := PorownanieStron('D', 'R4', 'R4', 'FJ', 'ZMN_2', 'CURR');
end;

// W R4: R4=I.1.2 (suma wydatków wykonanych).
function W_R4_FJ_I_1_2: String;
begin
  Result := PorownanieStron('W', 'R4', 'R4', 'FJ', 'ZWI_2', 'CURR');
end;

// W R4: R4=II.2.
function W8_R4_FJ_II_2: String;
begin
  Result := PorownanieStron('W', 'R4', 'R4', 'FJ', 'ZWI_2', 'CURR');
end;

// >>> FUNKCJE GENEROWANE (tools/funkcje_regul.py): nie poprawiać ręcznie

// P 5201 U1: U1=U4+U5+U6+U7
function P_U1_3(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'U1'), GroszePola(w, 'U4') + GroszePola(w, 'U5') + GroszePola(w, 'U6') + GroszePola(w, 'U7'));
end;

// P 5460 UUU5Z: UUU5Z=Suma(D, [75615, 75616], 031, R11Z)
// P 5810 UUU5Z: UUU5Z>=0
function P_UUU5Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  case DataModule1QV.BledyZapForm.FieldByName('KOLEJN').AsInteger of
    5460:
      Result := SprawdzRowne(GroszePola(w, 'UUU5Z'), SumaDochodow(w, '75615,75616', '031', 'R11Z'));
    5810:
      Result := SprawdzNieMniejsze(GroszePola(w, 'UUU5Z'), 0);
  else
    raise Exception.Create('P_UUU5Z_1: brak reguły o kolejności ' +
      DataModule1QV.BledyZapForm.FieldByName('KOLEJN').AsString);
  end;
end;

// P 5470 UUU5R: UUU5R=Suma(D, [75615, 75616], 031, R11R)
// P 5600 UUU5R: UUU5R>=0
function P_UUU5R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  case DataModule1QV.BledyZapForm.FieldByName('KOLEJN').AsInteger of
    5470:
      Result := SprawdzRowne(GroszePola(w, 'UUU5R'), SumaDochodow(w, '75615,75616', '031', 'R11R'));
    5600:
      Result := SprawdzNieMniejsze(GroszePola(w, 'UUU5R'), 0);
  else
    raise Exception.Create('P_UUU5R_1: brak reguły o kolejności ' +
      DataModule1QV.BledyZapForm.FieldByName('KOLEJN').AsString);
  end;
end;

// P 5490 UUU10R: UUU10R>=0
function P_UUU10R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU10R'), 0);
end;

// P 5500 UUU10R: UUU10R=Suma(D,041,R11R)
function P_UUU10R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU10R'), SumaDochodow(w, '', '041', 'R11R'));
end;

// P 5510 UUU11R: UUU11R>=0
function P_UUU11R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU11R'), 0);
end;

// P 5520 UUU11R: UUU11R=Suma(D,046,R11R)
function P_UUU11R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU11R'), SumaDochodow(w, '', '046', 'R11R'));
end;

// P 5530 UUU111R: UUU111R>=0
function P_UUU111R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU111R'), 0);
end;

// P 5540 UUU111R: UUU111R<=UUU11R
function P_UUU111R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieWieksze(GroszePola(w, 'UUU111R'), GroszePola(w, 'UUU11R'));
end;

// P 5550 UUU111R: UUU111R=IIF[GminaG=0;0;UUU111R]
function P_UUU111R_3(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzTylkoGminaGornicza(w, GroszePola(w, 'UUU111R'));
end;

// P 5560 UUU1PR: UUU1PR=UUU4R+UUU5R+UUU6R+UUU7R+UUU8R+UUU9R+UUU10R+UUU11R
function P_UUU1PR_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU1PR'), GroszePola(w, 'UUU4R') + GroszePola(w, 'UUU5R') + GroszePola(w, 'UUU6R') + GroszePola(w, 'UUU7R') + GroszePola(w, 'UUU8R') + GroszePola(w, 'UUU9R') + GroszePola(w, 'UUU10R') + GroszePola(w, 'UUU11R'));
end;

// P 5570 UUU1PR: UUU1PR>=0
function P_UUU1PR_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU1PR'), 0);
end;

// P 5580 UUU4R: UUU4R>=0
function P_UUU4R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU4R'), 0);
end;

// P 5590 UUU4R: UUU4R=Suma(D,032,R11R)
function P_UUU4R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU4R'), SumaDochodow(w, '', '032', 'R11R'));
end;

// P 5610 UUU5R: UUU5R=Suma(D,031,R11R)
function P_UUU5R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU5R'), SumaDochodow(w, '', '031', 'R11R'));
end;

// P 5620 UUU6R: UUU6R>=0
function P_UUU6R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU6R'), 0);
end;

// P 5630 UUU6R: UUU6R=Suma(D,033,R11R)
function P_UUU6R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU6R'), SumaDochodow(w, '', '033', 'R11R'));
end;

// P 5640 UUU7R: UUU7R>=0
function P_UUU7R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU7R'), 0);
end;

// P 5650 UUU7R: UUU7R=Suma(D,034,R11R)
function P_UUU7R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU7R'), SumaDochodow(w, '', '034', 'R11R'));
end;

// P 5660 UUU8R: UUU8R>=0
function P_UUU8R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU8R'), 0);
end;

// P 5670 UUU8R: UUU8R=Suma(D,035,R11R)
function P_UUU8R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU8R'), SumaDochodow(w, '', '035', 'R11R'));
end;

// P 5680 UUU9R: UUU9R>=0
function P_UUU9R_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU9R'), 0);
end;

// P 5690 UUU9R: UUU9R=Suma(D,050,R11R)
function P_UUU9R_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU9R'), SumaDochodow(w, '', '050', 'R11R'));
end;

// P 5700 UUU10Z: UUU10Z>=0
function P_UUU10Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU10Z'), 0);
end;

// P 5710 UUU10Z: UUU10Z=Suma(D,041,R11Z)
function P_UUU10Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU10Z'), SumaDochodow(w, '', '041', 'R11Z'));
end;

// P 5720 UUU11Z: UUU11Z>=0
function P_UUU11Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU11Z'), 0);
end;

// P 5730 UUU11Z: UUU11Z=Suma(D,046,R11Z)
function P_UUU11Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU11Z'), SumaDochodow(w, '', '046', 'R11Z'));
end;

// P 5740 UUU111Z: UUU111Z>=0
function P_UUU111Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU111Z'), 0);
end;

// P 5750 UUU111Z: UUU111Z<=UUU11Z
function P_UUU111Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieWieksze(GroszePola(w, 'UUU111Z'), GroszePola(w, 'UUU11Z'));
end;

// P 5760 UUU111Z: UUU111Z=IIF[GminaG=0;0;UUU111Z]
function P_UUU111Z_3(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzTylkoGminaGornicza(w, GroszePola(w, 'UUU111Z'));
end;

// P 5770 UUU1PZ: UUU1PZ=UUU4Z+UUU5Z+UUU6Z+UUU7Z+UUU8Z+UUU9Z+UUU10Z+UUU11Z
function P_UUU1PZ_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU1PZ'), GroszePola(w, 'UUU4Z') + GroszePola(w, 'UUU5Z') + GroszePola(w, 'UUU6Z') + GroszePola(w, 'UUU7Z') + GroszePola(w, 'UUU8Z') + GroszePola(w, 'UUU9Z') + GroszePola(w, 'UUU10Z') + GroszePola(w, 'UUU11Z'));
end;

// P 5780 UUU1PZ: UUU1PZ>=0
function P_UUU1PZ_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU1PZ'), 0);
end;

// P 5790 UUU4Z: UUU4Z>=0
function P_UUU4Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU4Z'), 0);
end;

// P 5800 UUU4Z: UUU4Z=Suma(D,032,R11Z)
function P_UUU4Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU4Z'), SumaDochodow(w, '', '032', 'R11Z'));
end;

// P 5820 UUU5Z: UUU5Z=Suma(D,031,R11Z)
function P_UUU5Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU5Z'), SumaDochodow(w, '', '031', 'R11Z'));
end;

// P 5830 UUU6Z: UUU6Z>=0
function P_UUU6Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU6Z'), 0);
end;

// P 5840 UUU6Z: UUU6Z=Suma(D,033,R11Z)
function P_UUU6Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU6Z'), SumaDochodow(w, '', '033', 'R11Z'));
end;

// P 5850 UUU7Z: UUU7Z>=0
function P_UUU7Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU7Z'), 0);
end;

// P 5860 UUU7Z: UUU7Z=Suma(D,034,R11Z)
function P_UUU7Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU7Z'), SumaDochodow(w, '', '034', 'R11Z'));
end;

// P 5870 UUU8Z: UUU8Z>=0
function P_UUU8Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU8Z'), 0);
end;

// P 5880 UUU8Z: UUU8Z=Suma(D,035,R11Z)
function P_UUU8Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU8Z'), SumaDochodow(w, '', '035', 'R11Z'));
end;

// P 5890 UUU9Z: UUU9Z>=0
function P_UUU9Z_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'UUU9Z'), 0);
end;

// P 5900 UUU9Z: UUU9Z=Suma(D,050,R11Z)
function P_UUU9Z_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.P2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'UUU9Z'), SumaDochodow(w, '', '050', 'R11Z'));
end;

// Z 8050 E: E=EKO+EZO
function Z9_E_4(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E'), GroszePola(w, 'EKO') + GroszePola(w, 'EZO'));
end;

// Z 8070 E1: E1=E1KO+E1ZO
function Z9_E1_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E1'), GroszePola(w, 'E1KO') + GroszePola(w, 'E1ZO'));
end;

// Z 8080 E1: E1>=E11+E12
function Z9_E1_E11E12(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1'), GroszePola(w, 'E11') + GroszePola(w, 'E12'));
end;

// Z 8090 E12: E12=E12KO+E12ZO
function Z9_E12_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E12'), GroszePola(w, 'E12KO') + GroszePola(w, 'E12ZO'));
end;

// Z 8100 E11: E11=E11KO+E11ZO
function Z9_E11_3(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E11'), GroszePola(w, 'E11KO') + GroszePola(w, 'E11ZO'));
end;

// Z 8105 E12: E12=E12KO+E12ZO
function Z9_E12_KO_ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E12'), GroszePola(w, 'E12KO') + GroszePola(w, 'E12ZO'));
end;

// Z 8110 E12KC: E12KC>=0
function Z9_E12KC_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KC'), 0);
end;

// Z 8120 E1KC: E1KC>=E11KC+E12KC
function Z9_E1KC_E11KCE12KC(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KC'), GroszePola(w, 'E11KC') + GroszePola(w, 'E12KC'));
end;

// Z 8130 E12KF: E12KF>=0
function Z9_E12KF_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KF'), 0);
end;

// Z 8140 E12KF: E12KF=E12KR+E12KP+E12KS+E12KU
function Z9_E12KF_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E12KF'), GroszePola(w, 'E12KR') + GroszePola(w, 'E12KP') + GroszePola(w, 'E12KS') + GroszePola(w, 'E12KU'));
end;

// Z 8150 E11KF: E1KF>=E11KF+E12KF
function Z9_E11E12KF_3(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KF'), GroszePola(w, 'E11KF') + GroszePola(w, 'E12KF'));
end;

// Z 8160 E12KK: E12KK>=0
function Z9_E12KK_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KK'), 0);
end;

// Z 8170 E11KK: E1KK>=E11KK+E12KK
function Z9_E11E12KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KK'), GroszePola(w, 'E11KK') + GroszePola(w, 'E12KK'));
end;

// Z 8180 E12KO: E12KO>=0
function Z9_E12KO_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KO'), 0);
end;

// Z 8190 E12KO: E12KO>=E12KF+E12KC+E12KK+E12KI+E12KB+E12KG+E12KD
function Z9_E12KO_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KO'), GroszePola(w, 'E12KF') + GroszePola(w, 'E12KC') + GroszePola(w, 'E12KK') + GroszePola(w, 'E12KI') + GroszePola(w, 'E12KB') + GroszePola(w, 'E12KG') + GroszePola(w, 'E12KD'));
end;

// Z 8200 E11KO: E1KO>=E11KO+E12KO
function Z9_E11E12KO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KO'), GroszePola(w, 'E11KO') + GroszePola(w, 'E12KO'));
end;

// Z 8210 E12KP: E12KP>=0
function Z9_E12KP_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KP'), 0);
end;

// Z 8220 E11KP: E1KP>=E11KP+E12KP
function Z9_E11E12KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KP'), GroszePola(w, 'E11KP') + GroszePola(w, 'E12KP'));
end;

// Z 8230 E12KR: E12KR>=0
function Z9_E12KR_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KR'), 0);
end;

// Z 8240 E11KR: E1KR>=E11KR+E12KR
function Z9_E11E12KR(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KR'), GroszePola(w, 'E11KR') + GroszePola(w, 'E12KR'));
end;

// Z 8240 E12KS: E12KS>=0
function Z9_E12KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KS'), 0);
end;

// Z 8250 E11KS: E1KS>=E11KS+E12KS
function Z9_E11E12KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KS'), GroszePola(w, 'E11KS') + GroszePola(w, 'E12KS'));
end;

// Z 8260 E12KU: E12KU>=0
function Z9_E12KU_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12KU'), 0);
end;

// Z 8270 E11KU: E1KU>=E11KU+E12KU
function Z9_E11E12KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KU'), GroszePola(w, 'E11KU') + GroszePola(w, 'E12KU'));
end;

// Z 8280 E12ZF: E12ZF>=0
function Z9_E12ZF_1(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12ZF'), 0);
end;

// Z 8290 E11ZF: E1ZF>=E11ZF+E12ZF
function Z9_E11E12ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1ZF'), GroszePola(w, 'E11ZF') + GroszePola(w, 'E12ZF'));
end;

// Z 8300 E12ZO: E12ZO=E12ZZ+E12ZF
function Z9_E12ZO_ZZ_ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E12ZO'), GroszePola(w, 'E12ZZ') + GroszePola(w, 'E12ZF'));
end;

// Z 8310 E12ZO: E12ZO=E12ZZ+E12ZF
function Z9_E12ZO_2(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E12ZO'), GroszePola(w, 'E12ZZ') + GroszePola(w, 'E12ZF'));
end;

// Z 8320 E11ZO: E1ZO>=E11ZO+E12ZO
function Z9_E11E12ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1ZO'), GroszePola(w, 'E11ZO') + GroszePola(w, 'E12ZO'));
end;

// Z 8330 E12ZZ: E12ZZ>=0
function Z9_E12ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E12ZZ'), 0);
end;

// Z 8340 E11ZZ: E1ZZ>=E11ZZ+E12ZZ
function Z9_E11E12ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1ZZ'), GroszePola(w, 'E11ZZ') + GroszePola(w, 'E12ZZ'));
end;

// Z 8350 E1KF: E1KF=E1KR+E1KP+E1KS+E1KU
function Z9_E1KF_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E1KF'), GroszePola(w, 'E1KR') + GroszePola(w, 'E1KP') + GroszePola(w, 'E1KS') + GroszePola(w, 'E1KU'));
end;

// Z 8360 E1KK: E1KK>=0
function Z9_E1KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KK'), 0);
end;

// Z 8370 E1KO: E1KO>=E1KF+E1KC+E1KK+E1KI+E1KB+E1KG+E1KD
function Z9_E1KO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KO'), GroszePola(w, 'E1KF') + GroszePola(w, 'E1KC') + GroszePola(w, 'E1KK') + GroszePola(w, 'E1KI') + GroszePola(w, 'E1KB') + GroszePola(w, 'E1KG') + GroszePola(w, 'E1KD'));
end;

// Z 8380 E1KP: E1KP>=0
function Z9_E1KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KP'), 0);
end;

// Z 8390 E1KS: E1KS>=0
function Z9_E1KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KS'), 0);
end;

// Z 8400 E1KU: E1KU>=0
function Z9_E1KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1KU'), 0);
end;

// Z 8410 E1ZF: E1ZF>=0
function Z9_E1ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1ZF'), 0);
end;

// Z 8420 E1ZO: E1ZO=E1ZZ+E1ZF
function Z9_E1ZO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E1ZO'), GroszePola(w, 'E1ZZ') + GroszePola(w, 'E1ZF'));
end;

// Z 8430 E1ZO: E1ZO>=0
function Z9_E1ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1ZO'), 0);
end;

// Z 8440 E1ZZ: E1ZZ>=0
function Z9_E1ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E1ZZ'), 0);
end;

// Z 8520 E2: E2=E2KO+E2ZO
function Z9_E2_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E2'), GroszePola(w, 'E2KO') + GroszePola(w, 'E2ZO'));
end;

// Z 8530 E22: E22=E22KO+E22ZO
function Z9_E22_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E22'), GroszePola(w, 'E22KO') + GroszePola(w, 'E22ZO'));
end;

// Z 8540 E21: E2>=E21+E22
function Z9_E21E22(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2'), GroszePola(w, 'E21') + GroszePola(w, 'E22'));
end;

// Z 8550 E22KC: E22KC>=0
function Z9_E22KC(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KC'), 0);
end;

// Z 8560 E21KC: E2KC>=E21KC+E22KC
function Z9_E21E22KC(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KC'), GroszePola(w, 'E21KC') + GroszePola(w, 'E22KC'));
end;

// Z 8570 E22KF: E22KF>=0
function Z9_E22KF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KF'), 0);
end;

// Z 8580 E22KF: E22KF=E22KR+E22KP+E22KS+E22KU
function Z9_E22KF_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E22KF'), GroszePola(w, 'E22KR') + GroszePola(w, 'E22KP') + GroszePola(w, 'E22KS') + GroszePola(w, 'E22KU'));
end;

// Z 8590 E21KF: E2KF>=E21KF+E22KF
function Z9_E21E22KF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KF'), GroszePola(w, 'E21KF') + GroszePola(w, 'E22KF'));
end;

// Z 8600 E22KK: E22KK>=0
function Z9_E22KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KK'), 0);
end;

// Z 8610 E21KK: E2KK>=E21KK+E22KK
function Z9_E21E22KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KK'), GroszePola(w, 'E21KK') + GroszePola(w, 'E22KK'));
end;

// Z 8620 E22KO: E22KO>=E22KF+E22KC+E22KK+E22KI+E22KB+E22KG+E22KD
function Z9_E22KO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KO'), GroszePola(w, 'E22KF') + GroszePola(w, 'E22KC') + GroszePola(w, 'E22KK') + GroszePola(w, 'E22KI') + GroszePola(w, 'E22KB') + GroszePola(w, 'E22KG') + GroszePola(w, 'E22KD'));
end;

// Z 8630 E22KO: E22KO>=0
function Z9_E22KO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KO'), 0);
end;

// Z 8640 E21KO: E2KO>=E21KO+E22KO
function Z9_E21E22KO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KO'), GroszePola(w, 'E21KO') + GroszePola(w, 'E22KO'));
end;

// Z 8650 E22KP: E22KP>=0
function Z9_E22KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KP'), 0);
end;

// Z 8660 E21KP: E2KP>=E21KP+E22KP
function Z9_E21E22KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KP'), GroszePola(w, 'E21KP') + GroszePola(w, 'E22KP'));
end;

// Z 8670 E22KR: E22KR>=0
function Z9_E22KR(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KR'), 0);
end;

// Z 8680 E21KR: E2KR>=E21KR+E22KR
function Z9_E21E22KR(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KR'), GroszePola(w, 'E21KR') + GroszePola(w, 'E22KR'));
end;

// Z 8690 E22KS: E22KS>=0
function Z9_E22KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KS'), 0);
end;

// Z 8700 E21KS: E2KS>=E21KS+E22KS
function Z9_E21E22KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KS'), GroszePola(w, 'E21KS') + GroszePola(w, 'E22KS'));
end;

// Z 8710 E22KU: E22KU>=0
function Z9_E22KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22KU'), 0);
end;

// Z 8720 E21KU: E2KU>=E21KU+E22KU
function Z9_E21E22KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KU'), GroszePola(w, 'E21KU') + GroszePola(w, 'E22KU'));
end;

// Z 8730 E22ZF: E22ZF>=0
function Z9_E22ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22ZF'), 0);
end;

// Z 8740 E21ZF: E2ZF>=E21ZF+E22ZF
function Z9_E21E22ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2ZF'), GroszePola(w, 'E21ZF') + GroszePola(w, 'E22ZF'));
end;

// Z 8750 E22ZO: E22ZO=E22ZZ+E22ZF
function Z9_E22ZO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E22ZO'), GroszePola(w, 'E22ZZ') + GroszePola(w, 'E22ZF'));
end;

// Z 8760 E22ZO: E22ZO>=0
function Z9_E22ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22ZO'), 0);
end;

// Z 8770 E21ZO: E2ZO>=E21ZO+E22ZO
function Z9_E21E22ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2ZO'), GroszePola(w, 'E21ZO') + GroszePola(w, 'E22ZO'));
end;

// Z 8780 E22ZZ: E22ZZ>=0
function Z9_E22ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E22ZZ'), 0);
end;

// Z 8790 E21ZZ: E2ZZ>=E21ZZ+E22ZZ
function Z9_E21E22ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2ZZ'), GroszePola(w, 'E21ZZ') + GroszePola(w, 'E22ZZ'));
end;

// Z 8800 E2KF: E2KF=E2KR+E2KP+E2KS+E2KU
function Z9_E2KF_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E2KF'), GroszePola(w, 'E2KR') + GroszePola(w, 'E2KP') + GroszePola(w, 'E2KS') + GroszePola(w, 'E2KU'));
end;

// Z 8810 E2KK: E2KK>=0
function Z9_E2KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KK'), 0);
end;

// Z 8820 E2KO: E2KO>=E2KF+E2KC+E2KK+E2KI+E2KB+E2KG+E2KD
function Z9_E2KO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KO'), GroszePola(w, 'E2KF') + GroszePola(w, 'E2KC') + GroszePola(w, 'E2KK') + GroszePola(w, 'E2KI') + GroszePola(w, 'E2KB') + GroszePola(w, 'E2KG') + GroszePola(w, 'E2KD'));
end;

// Z 8830 E2KP: E2KP>=0
function Z9_E2KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KP'), 0);
end;

// Z 8840 E2KS: E2KS>=0
function Z9_E2KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KS'), 0);
end;

// Z 8850 E2KU: E2KU>=0
function Z9_E2KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2KU'), 0);
end;

// Z 8860 E2ZF: E2ZF>=0
function Z9_E2ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2ZF'), 0);
end;

// Z 8870 E2ZO: E2ZO=E2ZZ+E2ZF
function Z9_E2ZO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E2ZO'), GroszePola(w, 'E2ZZ') + GroszePola(w, 'E2ZF'));
end;

// Z 8880 E2ZO: E2ZO>=0
function Z9_E2ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2ZO'), 0);
end;

// Z 8890 E2ZZ: E2ZZ>=0
function Z9_E2ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E2ZZ'), 0);
end;

// Z 8900 E3: E3=E3KO+E3ZO
function Z9_E3_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E3'), GroszePola(w, 'E3KO') + GroszePola(w, 'E3ZO'));
end;

// Z 8910 E3KF: E3KF=E3KR+E3KP+E3KS+E3KU
function Z9_E3KF_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E3KF'), GroszePola(w, 'E3KR') + GroszePola(w, 'E3KP') + GroszePola(w, 'E3KS') + GroszePola(w, 'E3KU'));
end;

// Z 8920 E3KK: E3KK>=0
function Z9_E3KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3KK'), 0);
end;

// Z 8930 E3KO: E3KO>=E3KF+E3KC+E3KK+E3KI+E3KB+E3KG+E3KD
function Z9_E3KO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3KO'), GroszePola(w, 'E3KF') + GroszePola(w, 'E3KC') + GroszePola(w, 'E3KK') + GroszePola(w, 'E3KI') + GroszePola(w, 'E3KB') + GroszePola(w, 'E3KG') + GroszePola(w, 'E3KD'));
end;

// Z 8940 E3KP: E3KP>=0
function Z9_E3KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3KP'), 0);
end;

// Z 8950 E3KS: E3KS>=0
function Z9_E3KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3KS'), 0);
end;

// Z 8960 E3KU: E3KU>=0
function Z9_E3KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3KU'), 0);
end;

// Z 8970 E3ZF: E3ZF>=0
function Z9_E3ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3ZF'), 0);
end;

// Z 8980 E3ZO: E3ZO=E3ZZ+E3ZF
function Z9_E3ZO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E3ZO'), GroszePola(w, 'E3ZZ') + GroszePola(w, 'E3ZF'));
end;

// Z 8990 E3ZO: E3ZO>=0
function Z9_E3ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3ZO'), 0);
end;

// Z 9000 E3ZZ: E3ZZ>=0
function Z9_E3ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E3ZZ'), 0);
end;

// Z 9010 E4: E4=E4KO+E4ZO
function Z9_E4_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E4'), GroszePola(w, 'E4KO') + GroszePola(w, 'E4ZO'));
end;

// Z 9020 E41: E41=E41KO+E41ZO
function Z9_E41_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E41'), GroszePola(w, 'E41KO') + GroszePola(w, 'E41ZO'));
end;

// Z 9190 E4: E4>=E41+E42
function Z9_E4_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4'), GroszePola(w, 'E41') + GroszePola(w, 'E42'));
end;

// Z 9200 E4KC: E4KC>=E41KC+E42KC
function Z9_E4KC_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KC'), GroszePola(w, 'E41KC') + GroszePola(w, 'E42KC'));
end;

// Z 9210 E41KF: E41KF=E41KR+E41KP+E41KS+E41KU
function Z9_E41KF_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E41KF'), GroszePola(w, 'E41KR') + GroszePola(w, 'E41KP') + GroszePola(w, 'E41KS') + GroszePola(w, 'E41KU'));
end;

// Z 9220 E4KF: E4KF>=E41KF+E42KF
function Z9_E4KF_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KF'), GroszePola(w, 'E41KF') + GroszePola(w, 'E42KF'));
end;

// Z 9230 E41KK: E41KK>=0
function Z9_E41KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41KK'), 0);
end;

// Z 9240 E4KK: E4KK>=E41KK+E42KK
function Z9_E4KK_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KK'), GroszePola(w, 'E41KK') + GroszePola(w, 'E42KK'));
end;

// Z 9250 E41KO: E41KO>=E41KF+E41KC+E41KK+E41KI+E41KB+E41KG+E41KD
function Z9_E41KO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41KO'), GroszePola(w, 'E41KF') + GroszePola(w, 'E41KC') + GroszePola(w, 'E41KK') + GroszePola(w, 'E41KI') + GroszePola(w, 'E41KB') + GroszePola(w, 'E41KG') + GroszePola(w, 'E41KD'));
end;

// Z 9260 E4KO: E4KO>=E41KO+E42KO
function Z9_E4KO_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KO'), GroszePola(w, 'E41KO') + GroszePola(w, 'E42KO'));
end;

// Z 9270 E41KP: E41KP>=0
function Z9_E41KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41KP'), 0);
end;

// Z 9280 E4KP: E4KP>=E41KP+E42KP
function Z9_E4KP_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KP'), GroszePola(w, 'E41KP') + GroszePola(w, 'E42KP'));
end;

// Z 9290 E4KR: E4KR>=E41KR+E42KR
function Z9_E4KR_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KR'), GroszePola(w, 'E41KR') + GroszePola(w, 'E42KR'));
end;

// Z 9300 E41KS: E41KS>=0
function Z9_E41KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41KS'), 0);
end;

// Z 9310 E4KS: E4KS>=E41KS+E42KS
function Z9_E4KS_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KS'), GroszePola(w, 'E41KS') + GroszePola(w, 'E42KS'));
end;

// Z 9320 E41KU: E41KU>=0
function Z9_E41KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41KU'), 0);
end;

// Z 9330 E4KU: E4KU>=E41KU+E42KU
function Z9_E4KU_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KU'), GroszePola(w, 'E41KU') + GroszePola(w, 'E42KU'));
end;

// Z 9340 E41ZF: E41ZF>=0
function Z9_E41ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41ZF'), 0);
end;

// Z 9350 E4ZF: E4ZF>=E41ZF+E42ZF
function Z9_E4ZF_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4ZF'), GroszePola(w, 'E41ZF') + GroszePola(w, 'E42ZF'));
end;

// Z 9360 E41ZO: E41ZO=E41ZZ+E41ZF
function Z9_E41ZO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E41ZO'), GroszePola(w, 'E41ZZ') + GroszePola(w, 'E41ZF'));
end;

// Z 9370 E41ZO: E41ZO>=0
function Z9_E41ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41ZO'), 0);
end;

// Z 9380 E4ZO: E4ZO>=E41ZO+E42ZO
function Z9_E4ZO_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4ZO'), GroszePola(w, 'E41ZO') + GroszePola(w, 'E42ZO'));
end;

// Z 9390 E41ZZ: E41ZZ>=0
function Z9_E41ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E41ZZ'), 0);
end;

// Z 9400 E4ZZ: E4ZZ>=E41ZZ+E42ZZ
function Z9_E4ZZ_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4ZZ'), GroszePola(w, 'E41ZZ') + GroszePola(w, 'E42ZZ'));
end;

// Z 9410 E4KF: E4KF=E4KR+E4KP+E4KS+E4KU
function Z9_E4KF_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E4KF'), GroszePola(w, 'E4KR') + GroszePola(w, 'E4KP') + GroszePola(w, 'E4KS') + GroszePola(w, 'E4KU'));
end;

// Z 9420 E4KK: E4KK>=0
function Z9_E4KK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KK'), 0);
end;

// Z 9430 E4KO: E4KO>=E4KF+E4KC+E4KK+E4KI+E4KB+E4KG+E4KD
function Z9_E4KO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KO'), GroszePola(w, 'E4KF') + GroszePola(w, 'E4KC') + GroszePola(w, 'E4KK') + GroszePola(w, 'E4KI') + GroszePola(w, 'E4KB') + GroszePola(w, 'E4KG') + GroszePola(w, 'E4KD'));
end;

// Z 9440 E4KP: E4KP>=0
function Z9_E4KP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KP'), 0);
end;

// Z 9450 E4KS: E4KS>=0
function Z9_E4KS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KS'), 0);
end;

// Z 9460 E4KU: E4KU>=0
function Z9_E4KU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4KU'), 0);
end;

// Z 9470 E4ZF: E4ZF>=0
function Z9_E4ZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4ZF'), 0);
end;

// Z 9480 E4ZO: E4ZO=E4ZZ+E4ZF
function Z9_E4ZO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'E4ZO'), GroszePola(w, 'E4ZZ') + GroszePola(w, 'E4ZF'));
end;

// Z 9490 E4ZO: E4ZO>=0
function Z9_E4ZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4ZO'), 0);
end;

// Z 9500 E4ZZ: E4ZZ>=0
function Z9_E4ZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'E4ZZ'), 0);
end;

// Z 9510 EKF: EKF=EKR+EKP+EKS+EKU
function Z9_EKF_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EKF'), GroszePola(w, 'EKR') + GroszePola(w, 'EKP') + GroszePola(w, 'EKS') + GroszePola(w, 'EKU'));
end;

// Z 9640 EKK: EKK>=0
function Z9_EKK(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EKK'), 0);
end;

// Z 9645 EKK: EKK=E1KK+E2KK+E3KK+E4KK
function Z9_EKK_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EKK'), GroszePola(w, 'E1KK') + GroszePola(w, 'E2KK') + GroszePola(w, 'E3KK') + GroszePola(w, 'E4KK'));
end;

// Z 9650 EKO: EKO>=EKF+EKC+EKK+EKI+EKB+EKG+EKD
function Z9_EKO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EKO'), GroszePola(w, 'EKF') + GroszePola(w, 'EKC') + GroszePola(w, 'EKK') + GroszePola(w, 'EKI') + GroszePola(w, 'EKB') + GroszePola(w, 'EKG') + GroszePola(w, 'EKD'));
end;

// Z 9680 EKP: EKP>=0
function Z9_EKP(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EKP'), 0);
end;

// Z 9685 EKP: EKP=E1KP+E2KP+E3KP+E4KP
function Z9_EKP_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EKP'), GroszePola(w, 'E1KP') + GroszePola(w, 'E2KP') + GroszePola(w, 'E3KP') + GroszePola(w, 'E4KP'));
end;

// Z 9700 EKS: EKS>=0
function Z9_EKS(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EKS'), 0);
end;

// Z 9705 EKS: EKS=E1KS+E2KS+E3KS+E4KS
function Z9_EKS_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EKS'), GroszePola(w, 'E1KS') + GroszePola(w, 'E2KS') + GroszePola(w, 'E3KS') + GroszePola(w, 'E4KS'));
end;

// Z 9710 EKU: EKU>=0
function Z9_EKU(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EKU'), 0);
end;

// Z 9715 EKU: EKU=E1KU+E2KU+E3KU+E4KU
function Z9_EKU_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EKU'), GroszePola(w, 'E1KU') + GroszePola(w, 'E2KU') + GroszePola(w, 'E3KU') + GroszePola(w, 'E4KU'));
end;

// Z 9720 EZF: EZF>=0
function Z9_EZF(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EZF'), 0);
end;

// Z 9725 EZF: EZF=E1ZF+E2ZF+E3ZF+E4ZF
function Z9_EZF_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EZF'), GroszePola(w, 'E1ZF') + GroszePola(w, 'E2ZF') + GroszePola(w, 'E3ZF') + GroszePola(w, 'E4ZF'));
end;

// Z 9730 EZO: EZO=EZZ+EZF
function Z9_EZO_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EZO'), GroszePola(w, 'EZZ') + GroszePola(w, 'EZF'));
end;

// Z 9740 EZO: EZO>=0
function Z9_EZO(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EZO'), 0);
end;

// Z 9745 EZO: EZO=E1ZO+E2ZO+E3ZO+E4ZO
function Z9_EZO_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EZO'), GroszePola(w, 'E1ZO') + GroszePola(w, 'E2ZO') + GroszePola(w, 'E3ZO') + GroszePola(w, 'E4ZO'));
end;

// Z 9750 EZZ: EZZ>=0
function Z9_EZZ(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'EZZ'), 0);
end;

// Z 9755 EZZ: EZZ=E1ZZ+E2ZZ+E3ZZ+E4ZZ
function Z9_EZZ_SumWier(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzRowne(GroszePola(w, 'EZZ'), GroszePola(w, 'E1ZZ') + GroszePola(w, 'E2ZZ') + GroszePola(w, 'E3ZZ') + GroszePola(w, 'E4ZZ'));
end;

// Z 9940 F12: F12>=0
function Z9_F12(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12'), 0);
end;

// Z 9950 F12: F12>=F12F+F12I
function Z9_F12_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12'), GroszePola(w, 'F12F') + GroszePola(w, 'F12I'));
end;

// Z 9960 F12F: F12F>=0
function Z9_F12F(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12F'), 0);
end;

// Z 9970 F12F: F12F>=F12R+F12P+F12S+F12U
function Z9_F12F_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12F'), GroszePola(w, 'F12R') + GroszePola(w, 'F12P') + GroszePola(w, 'F12S') + GroszePola(w, 'F12U'));
end;

// Z 9980 F12P: F12P>=0
function Z9_F12P(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12P'), 0);
end;

// Z 9990 F12R: F12R>=0
function Z9_F12R(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12R'), 0);
end;

// Z 10000 F12S: F12S>=0
function Z9_F12S(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12S'), 0);
end;

// Z 10010 F12U: F12U>=0
function Z9_F12U(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F12U'), 0);
end;

// Z 10040 F2: F2>=F2F+F2I
function Z9_F2_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F2'), GroszePola(w, 'F2F') + GroszePola(w, 'F2I'));
end;

// Z 10050 F2F: F2F>=F2R+F2P+F2S+F2U
function Z9_F2F_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F2F'), GroszePola(w, 'F2R') + GroszePola(w, 'F2P') + GroszePola(w, 'F2S') + GroszePola(w, 'F2U'));
end;

// Z 10060 F2P: F2P>=0
function Z9_F2P(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F2P'), 0);
end;

// Z 10070 F2S: F2S>=0
function Z9_F2S(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F2S'), 0);
end;

// Z 10080 F2U: F2U>=0
function Z9_F2U(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F2U'), 0);
end;

// Z 10210 F8: F8>=0
function Z9_F8(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8'), 0);
end;

// Z 10220 F8: F8>=F8F+F8I
function Z9_F8_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8'), GroszePola(w, 'F8F') + GroszePola(w, 'F8I'));
end;

// Z 10230 F8F: F8F>=0
function Z9_F8F(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8F'), 0);
end;

// Z 10240 F8F: F8F>=F8R+F8P+F8S+F8U
function Z9_F8F_SumKol(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8F'), GroszePola(w, 'F8R') + GroszePola(w, 'F8P') + GroszePola(w, 'F8S') + GroszePola(w, 'F8U'));
end;

// Z 10250 F8P: F8P>=0
function Z9_F8P(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8P'), 0);
end;

// Z 10260 F8R: F8R>=0
function Z9_F8R(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8R'), 0);
end;

// Z 10270 F8S: F8S>=0
function Z9_F8S(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8S'), 0);
end;

// Z 10290 F8U: F8U>=0
function Z9_F8U(s: String): String;
var w: Variant;
begin
  w := DataModule1QV.Z2.DataSet;
  Result := SprawdzNieMniejsze(GroszePola(w, 'F8U'), 0);
end;

// <<< KONIEC FUNKCJI GENEROWANYCH
