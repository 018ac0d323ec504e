{ Reguły podstawowe programu dla Rb-27S, Rb-28S, Rb-30 do Rb-33 i Rb-50 (wiersze "TV_" słownika reguł,
  data/seed/QVS_BLEDY.csv): klasyfikacja budżetowa obowiązująca w ostatnim dniu okresu, sumy
  rozdziałów i zobowiązania wymagalne Rb-28S.

  Wszystkie są regułami zbiorowymi: wpisują do DataModule1QV.WstawBledy.SQL.Text zapytanie, którego
  każdy wiersz (IDSPRAW, LEWA, PRAWA, OPERATOR, STATUS, DZIAL, ROZDZIAL, PAR, OPISE) jest jednym
  błędem. Zwykłe nazwy tabel, wartości tylko jako parametry z SystemTable, literały wielkimi
  literami, kwoty w całych groszach. Żadna funkcja tego pliku nie występuje w definicjaQV.pas. }

// Kwota kolumny w całych groszach, w SQL obu silników baz.
function GroszeSql(kolumna: String): String;
begin
  Result := 'CAST(ROUND(COALESCE(' + kolumna + ', 0) * 100, 0) AS BIGINT)';
end;

// Ostatni dzień okresu do parametru :SYSDATA (DataKw to dzień po okresie).
procedure UstawOstatniDzienOkresu;
begin
  with DataModule1QV.SystemTable do
  begin
    Edit;
    FieldByName('SysData').AsDateTime := FieldByName('DataKw').AsDateTime - 1;
    Post;
  end;
end;

// Wiersze tabeli spełniające filtr, których kod nie ma ważnego wiersza w słowniku (warunek łączy
// wiersz T ze słownikiem S).
function WierszeBezKlasyfikacji(tabela, filtr, status, slownik, warunek: String): String;
begin
  UstawOstatniDzienOkresu;
  Result :=
    'SELECT T.IDSPRAW AS IDSPRAW, 0 AS LEWA, 0 AS PRAWA, ''!'' AS OPERATOR, ' + status + ' AS STATUS, ' +
    'T.DZIAL AS DZIAL, T.ROZDZIAL AS ROZDZIAL, T.PAR || COALESCE(T.PAR4, '''') AS PAR ' +
    'FROM ' + tabela + ' T ' +
    'WHERE T.IDSPRAW = :IDSPRAW AND ' + filtr + ' AND NOT EXISTS (SELECT 1 FROM ' + slownik + ' S ' +
    'WHERE ' + warunek + ' AND S.DPOCZ <= :SYSDATA AND S.DKON >= :SYSDATA)';
end;

function DzialNiewazny(tabela: String): String;
begin
  Result := WierszeBezKlasyfikacji(tabela, 'T.STATUS = ''0''', 'T.STATUS', 'S_DZIAL', 'S.DZIAL = T.DZIAL');
end;

function RozdzialNiewazny(tabela: String): String;
begin
  Result := WierszeBezKlasyfikacji(tabela, 'T.STATUS = ''0''', 'T.STATUS', 'S_ROZDZ',
    'S.DZIAL = T.DZIAL AND S.ROZDZIAL = T.ROZDZIAL');
end;

// Paragraf ważny dla rodzaju jednostki samorządu (GPW zawiera TYPVEK z parametru :SPRAWOZD).
function ParagrafNiewazny(tabela, slownik: String): String;
begin
  Result := WierszeBezKlasyfikacji(tabela, 'T.STATUS = ''0''', 'T.STATUS', slownik,
    'S.PAR = T.PAR AND S.GPW LIKE ''%'' || CAST(:SPRAWOZD AS VARCHAR(10)) || ''%''');
end;

// Paragrafy wierszy Rb-3x o kodzie G (przychody, S_PARD) albo M (koszty, S_PARW), ważne dla
// zakładów budżetowych (GPW zawiera "S").
function ParagrafRB3xNiewazny(tabela, kod, slownik: String): String;
begin
  Result := WierszeBezKlasyfikacji(tabela, 'T.KOD = ''' + kod + '''', '''0''', slownik,
    'S.PAR = T.PAR AND S.GPW LIKE ''%S%''');
end;

// Wiersz sumy rozdziału (STATUS '1') równy sumie pozycji rozdziału, kolumna po kolumnie; kolumny
// oddzielone przecinkami, OPISE nazywa kolumnę.
function SumyRozdzialow(tabela, kolumny: String): String;
var
  reszta, kolumna, sumy, sql: String;
  k: Integer;
begin
  sql := '';
  reszta := kolumny;
  while reszta <> '' do
  begin
    k := Pos(',', reszta);
    if k = 0 then
      k := Length(reszta) + 1;
    kolumna := Trim(Copy(reszta, 1, k - 1));
    reszta := Copy(reszta, k + 1, Length(reszta));
    sumy := '(SELECT DZIAL, ROZDZIAL, SUM(' + GroszeSql(kolumna) + ') AS GROSZE FROM ' + tabela + ' ' +
      'WHERE IDSPRAW = :IDSPRAW AND STATUS = ''0'' GROUP BY DZIAL, ROZDZIAL) S';
    if sql <> '' then
      sql := sql + ' UNION ALL ';
    sql := sql +
      'SELECT T.IDSPRAW AS IDSPRAW, CAST(COALESCE(T.' + kolumna + ', 0) AS DOUBLE PRECISION) AS LEWA, ' +
      'CAST(COALESCE(S.GROSZE, 0) AS DOUBLE PRECISION) / 100 AS PRAWA, ''='' AS OPERATOR, ' +
      'T.STATUS AS STATUS, T.DZIAL AS DZIAL, T.ROZDZIAL AS ROZDZIAL, CAST('''' AS VARCHAR(7)) AS PAR, ' +
      'CAST(''' + kolumna + ''' AS VARCHAR(10)) AS OPISE ' +
      'FROM ' + tabela + ' T LEFT JOIN ' + sumy + ' ON S.DZIAL = T.DZIAL AND S.ROZDZIAL = T.ROZDZIAL ' +
      'WHERE T.IDSPRAW = :IDSPRAW AND T.STATUS = ''1'' AND ' + GroszeSql('T.' + kolumna) + ' <> COALESCE(S.GROSZE, 0)';
  end;
  Result := sql;
end;

// ---- Rb-27S ----

function TV_D_DZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := DzialNiewazny('QVD2');
end;

function TV_D_ROZDZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := RozdzialNiewazny('QVD2');
end;

function TV_D_PARAGRAF: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafNiewazny('QVD2', 'S_PARD');
end;

function TV_D_SUMY_ROZDZIALU: String;
begin
  DataModule1QV.WstawBledy.SQL.Text :=
    SumyRozdzialow('QVD2', 'R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11, R11Z, R11R');
end;

// ---- Rb-28S ----

function TV_W_DZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := DzialNiewazny('QVW2');
end;

function TV_W_ROZDZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := RozdzialNiewazny('QVW2');
end;

function TV_W_PARAGRAF: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafNiewazny('QVW2', 'S_PARW');
end;

function TV_W_SUMY_ROZDZIALU: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := SumyRozdzialow('QVW2', 'R1, R10, R4, R11, R12, R9, R12U, R12B, R14');
end;

// Zobowiązania "w tym wymagalne" (R12U + R12B) w wierszu pozycji nie większe niż ogółem (R11).
function TV_W_WYMAGALNE: String;
var lewa: String;
begin
  lewa := GroszeSql('T.R12U') + ' + ' + GroszeSql('T.R12B');
  DataModule1QV.WstawBledy.SQL.Text :=
    'SELECT T.IDSPRAW AS IDSPRAW, CAST(' + lewa + ' AS DOUBLE PRECISION) / 100 AS LEWA, ' +
    'CAST(' + GroszeSql('T.R11') + ' AS DOUBLE PRECISION) / 100 AS PRAWA, ''<='' AS OPERATOR, ' +
    'T.STATUS AS STATUS, T.DZIAL AS DZIAL, T.ROZDZIAL AS ROZDZIAL, T.PAR || COALESCE(T.PAR4, '''') AS PAR ' +
    'FROM QVW2 T ' +
    'WHERE T.IDSPRAW = :IDSPRAW AND T.STATUS = ''0'' AND ' + lewa + ' > ' + GroszeSql('T.R11');
end;

// ---- Rb-30 do Rb-33 ----

function TV_RB30_PAR_G: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB30', 'G', 'S_PARD');
end;

function TV_RB30_PAR_M: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB30', 'M', 'S_PARW');
end;

function TV_RB31_PAR_G: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB31', 'G', 'S_PARD');
end;

function TV_RB31_PAR_M: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB31', 'M', 'S_PARW');
end;

function TV_RB32_PAR_G: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB32', 'G', 'S_PARD');
end;

function TV_RB32_PAR_M: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB32', 'M', 'S_PARW');
end;

function TV_RB33_PAR_G: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB33', 'G', 'S_PARD');
end;

function TV_RB33_PAR_M: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafRB3xNiewazny('QVRB33', 'M', 'S_PARW');
end;

// ---- Rb-50 ----

function TV_RB50_DZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := DzialNiewazny('QVRB50');
end;

function TV_RB50_ROZDZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := RozdzialNiewazny('QVRB50');
end;

function TV_RB50_PAR_D: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := WierszeBezKlasyfikacji('QVRB50', 'T.STATUS = ''0'' AND T.SYMBOL = ''D''', 'T.STATUS',
    'S_PARD', 'S.PAR = T.PAR AND S.GPW LIKE ''%'' || CAST(:SPRAWOZD AS VARCHAR(10)) || ''%''');
end;

function TV_RB50_PAR_W: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := WierszeBezKlasyfikacji('QVRB50', 'T.STATUS = ''0'' AND T.SYMBOL <> ''D''', 'T.STATUS',
    'S_PARW', 'S.PAR = T.PAR AND S.GPW LIKE ''%'' || CAST(:SPRAWOZD AS VARCHAR(10)) || ''%''');
end;

// Wiersz kontrolny rozdziału (STATUS '1') równy liczbie kontrolnej i sumom pozycji rozdziału (DZIAL,
// ROZDZIAL, SYMBOL, KODN). Liczba kontrolna: DZIAL + ROZDZIAL + suma paragrafów, 10 * PAR + PAR4 w
// wydatkach i w dochodach od roku "04". Kwoty w całych groszach: różnica poniżej 0,005 nie jest błędem.
function TV_RB50_KONTROLNY: String;
var
  sumy, zlacz, kontrolna, sql: String;
begin
  sumy := '(SELECT P.DZIAL, P.ROZDZIAL, P.SYMBOL, P.KODN, ' +
    'SUM(CASE WHEN P.SYMBOL <> ''D'' OR P.ROK >= ''04'' ' +
    'THEN CAST(P.PAR AS INTEGER) * 10 + CAST(COALESCE(NULLIF(P.PAR4, ''''), ''0'') AS INTEGER) ' +
    'ELSE CAST(P.PAR AS INTEGER) END) AS PARY, ' +
    'SUM(' + GroszeSql('P.KW1') + ') AS G1, SUM(' + GroszeSql('P.KW2') + ') AS G2 ' +
    'FROM QVRB50 P WHERE P.IDSPRAW = :IDSPRAW AND P.STATUS = ''0'' GROUP BY P.DZIAL, P.ROZDZIAL, P.SYMBOL, P.KODN) S';
  zlacz := ' FROM QVRB50 T JOIN ' + sumy + ' ON S.DZIAL = T.DZIAL AND S.ROZDZIAL = T.ROZDZIAL AND S.SYMBOL = T.SYMBOL ' +
    'AND S.KODN = T.KODN WHERE T.IDSPRAW = :IDSPRAW AND T.STATUS = ''1'' AND ';
  kontrolna := '(CAST(T.DZIAL AS INTEGER) + CAST(T.ROZDZIAL AS INTEGER) + S.PARY)';
  sql :=
    'SELECT T.IDSPRAW AS IDSPRAW, CAST(CAST(T.PAR AS INTEGER) AS DOUBLE PRECISION) AS LEWA, ' +
    'CAST(' + kontrolna + ' AS DOUBLE PRECISION) AS PRAWA, ''='' AS OPERATOR, T.STATUS AS STATUS, T.DZIAL AS DZIAL, ' +
    'T.ROZDZIAL AS ROZDZIAL, CAST('''' AS VARCHAR(7)) AS PAR, CAST(''PAR'' AS VARCHAR(10)) AS OPISE' + zlacz +
    'CAST(T.PAR AS INTEGER) <> ' + kontrolna;
  sql := sql + ' UNION ALL ' +
    'SELECT T.IDSPRAW AS IDSPRAW, CAST(COALESCE(T.KW1, 0) AS DOUBLE PRECISION) AS LEWA, ' +
    'CAST(S.G1 AS DOUBLE PRECISION) / 100 AS PRAWA, ''='' AS OPERATOR, T.STATUS AS STATUS, T.DZIAL AS DZIAL, ' +
    'T.ROZDZIAL AS ROZDZIAL, CAST('''' AS VARCHAR(7)) AS PAR, CAST(''KW1'' AS VARCHAR(10)) AS OPISE' + zlacz +
    GroszeSql('T.KW1') + ' <> S.G1';
  sql := sql + ' UNION ALL ' +
    'SELECT T.IDSPRAW AS IDSPRAW, CAST(COALESCE(T.KW2, 0) AS DOUBLE PRECISION) AS LEWA, ' +
    'CAST(S.G2 AS DOUBLE PRECISION) / 100 AS PRAWA, ''='' AS OPERATOR, T.STATUS AS STATUS, T.DZIAL AS DZIAL, ' +
    'T.ROZDZIAL AS ROZDZIAL, CAST('''' AS VARCHAR(7)) AS PAR, CAST(''KW2'' AS VARCHAR(10)) AS OPISE' + zlacz +
    GroszeSql('T.KW2') + ' <> S.G2';
  DataModule1QV.WstawBledy.SQL.Text := sql;
end;

// ---- Rb-27ZZ ----

function TV_RBZZ_DZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := DzialNiewazny('QVRBZZ');
end;

function TV_RBZZ_ROZDZIAL: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := RozdzialNiewazny('QVRBZZ');
end;

function TV_RBZZ_PARAGRAF: String;
begin
  DataModule1QV.WstawBledy.SQL.Text := ParagrafNiewazny('QVRBZZ', 'S_PARD');
end;

// Jeden błąd kwoty wiersza sumy (T) różnej od sumy pozycji (S.G<kolumna>, w groszach).
function RoznicaKwotySumy(tabela, kolumna, zlacz: String): String;
begin
  Result :=
    'SELECT T.IDSPRAW AS IDSPRAW, CAST(COALESCE(T.' + kolumna + ', 0) AS DOUBLE PRECISION) AS LEWA, ' +
    'CAST(S.G' + kolumna + ' AS DOUBLE PRECISION) / 100 AS PRAWA, ''='' AS OPERATOR, T.STATUS AS STATUS, T.DZIAL AS DZIAL, ' +
    'T.ROZDZIAL AS ROZDZIAL, CAST('''' AS VARCHAR(7)) AS PAR, CAST(''' + kolumna + ''' AS VARCHAR(10)) AS OPISE' + zlacz +
    GroszeSql('T.' + kolumna) + ' <> S.G' + kolumna;
end;

// Wiersz kontrolny rozdziału (STATUS '1') równy liczbie kontrolnej i ośmiu sumom pozycji rozdziału.
// Liczba kontrolna: DZIAL + ROZDZIAL + suma paragrafów, od roku "04" paragrafu z czwartą cyfrą
// (10 * PAR + PAR4). Kwoty w całych groszach.
function TV_RBZZ_KONTROLNY: String;
var
  sumy, zlacz, kontrolna, sql: String;
begin
  sumy := '(SELECT P.DZIAL, P.ROZDZIAL, ' +
    'SUM(CASE WHEN P.ROK >= ''04'' ' +
    'THEN CAST(P.PAR AS INTEGER) * 10 + CAST(COALESCE(NULLIF(P.PAR4, ''''), ''0'') AS INTEGER) ' +
    'ELSE CAST(P.PAR AS INTEGER) END) AS PARY, ' +
    'SUM(' + GroszeSql('P.R1') + ') AS GR1, SUM(' + GroszeSql('P.R2') + ') AS GR2, SUM(' + GroszeSql('P.R4') + ') AS GR4, ' +
    'SUM(' + GroszeSql('P.R11') + ') AS GR11, SUM(' + GroszeSql('P.R12') + ') AS GR12, SUM(' + GroszeSql('P.R10') + ') AS GR10, ' +
    'SUM(' + GroszeSql('P.R5') + ') AS GR5, SUM(' + GroszeSql('P.R6') + ') AS GR6 ' +
    'FROM QVRBZZ P WHERE P.IDSPRAW = :IDSPRAW AND P.STATUS = ''0'' GROUP BY P.DZIAL, P.ROZDZIAL) S';
  zlacz := ' FROM QVRBZZ T JOIN ' + sumy + ' ON S.DZIAL = T.DZIAL AND S.ROZDZIAL = T.ROZDZIAL ' +
    'WHERE T.IDSPRAW = :IDSPRAW AND T.STATUS = ''1'' AND ';
  kontrolna := '(CAST(T.DZIAL AS INTEGER) + CAST(T.ROZDZIAL AS INTEGER) + S.PARY)';
  sql :=
    'SELECT T.IDSPRAW AS IDSPRAW, CAST(CAST(T.PAR AS INTEGER) AS DOUBLE PRECISION) AS LEWA, ' +
    'CAST(' + kontrolna + ' AS DOUBLE PRECISION) AS PRAWA, ''='' AS OPERATOR, T.STATUS AS STATUS, T.DZIAL AS DZIAL, ' +
    'T.ROZDZIAL AS ROZDZIAL, CAST('''' AS VARCHAR(7)) AS PAR, CAST(''PAR'' AS VARCHAR(10)) AS OPISE' + zlacz +
    'CAST(T.PAR AS INTEGER) <> ' + kontrolna;
  sql := sql + ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R1', zlacz) + ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R2', zlacz) +
    ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R4', zlacz) + ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R11', zlacz) +
    ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R12', zlacz) + ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R10', zlacz) +
    ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R5', zlacz) + ' UNION ALL ' + RoznicaKwotySumy('QVRBZZ', 'R6', zlacz);
  DataModule1QV.WstawBledy.SQL.Text := sql;
end;

// Wiersz sumy działu danych uzupełniających (STATUS '1', część DU) równy wierszom działu: w ROZDZIAL
// liczba kontrolna DZIAL + suma rozdziałów, w R2, R5, R6 ich sumy w całych groszach.
function TV_RBZZ_DU_SUMY: String;
var
  sumy, zlacz, kontrolna, sql: String;
begin
  sumy := '(SELECT P.DU, P.DZIAL, SUM(CAST(P.ROZDZIAL AS INTEGER)) AS ROZDZIALY, ' +
    'SUM(' + GroszeSql('P.R2') + ') AS GR2, SUM(' + GroszeSql('P.R5') + ') AS GR5, SUM(' + GroszeSql('P.R6') + ') AS GR6 ' +
    'FROM QVRBZZDU P WHERE P.IDSPRAW = :IDSPRAW AND P.STATUS = ''0'' GROUP BY P.DU, P.DZIAL) S';
  zlacz := ' FROM QVRBZZDU T JOIN ' + sumy + ' ON S.DU = T.DU AND S.DZIAL = T.DZIAL ' +
    'WHERE T.IDSPRAW = :IDSPRAW AND T.STATUS = ''1'' AND ';
  kontrolna := '(CAST(T.DZIAL AS INTEGER) + S.ROZDZIALY)';
  sql :=
    'SELECT T.IDSPRAW AS IDSPRAW, CAST(CAST(T.ROZDZIAL AS INTEGER) AS DOUBLE PRECISION) AS LEWA, ' +
    'CAST(' + kontrolna + ' AS DOUBLE PRECISION) AS PRAWA, ''='' AS OPERATOR, T.STATUS AS STATUS, T.DZIAL AS DZIAL, ' +
    'T.ROZDZIAL AS ROZDZIAL, CAST('''' AS VARCHAR(7)) AS PAR, CAST(''ROZDZIAL'' AS VARCHAR(10)) AS OPISE' + zlacz +
    'CAST(T.ROZDZIAL AS INTEGER) <> ' + kontrolna;
  sql := sql + ' UNION ALL ' + RoznicaKwotySumy('QVRBZZDU', 'R2', zlacz) + ' UNION ALL ' +
    RoznicaKwotySumy('QVRBZZDU', 'R5', zlacz) + ' UNION ALL ' + RoznicaKwotySumy('QVRBZZDU', 'R6', zlacz);
  DataModule1QV.WstawBledy.SQL.Text := sql;
end;
